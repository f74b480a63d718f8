/*
 * Reads one directory entry's content. Readable refuses entries this reader cannot decode,
 * LocateData finds where the data begins and checks that it stays inside the entry's room, and
 * EntryReader::Read streams the data. Callers run these in that order. Read resets the reader's
 * state, then runs Copy for stored entries or Inflate for deflated ones. Both read at most 256 KiB
 * of compressed bytes at a time into in_ and pass every output piece through Hand, which keeps the
 * count and CRC that Read checks at the end. The two buffers are kept between calls.
 */
#include "platform/zlib/entry_reader.h"

#include "platform/zlib/little_endian.h"
#include "platform/zlib/zip_errors.h"

#include <algorithm>
#include <memory>
#include <zlib.h>

namespace olv::platform::zlib {
namespace {

// Sets the sizes of the in_ and out_ buffers, so avail_in and avail_out always fit zlib's uInt.
constexpr std::size_t kPiece = 256 * 1024;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// General-purpose flag bit 0, the zip encryption flag.
constexpr std::uint16_t kEncrypted = 0x1;

struct InflateEnd {
    void operator()(z_stream* stream) const {
        inflateEnd(stream);
        delete stream;
    }
};

} // namespace

Status Readable(const DirectoryEntry& entry) {
    if (entry.flags & kEncrypted)
        return ZipError(kNoPassword);
    if (entry.method != kStored && entry.method != kDeflated)
        return ZipError(kMethodNotSupported);
    // A stored entry is copied as it is, so its two sizes can only match.
    if (entry.method == kStored && entry.compressedSize != entry.entry.size)
        return ZipError(kInconsistent);
    return Status::Ok();
}

Status LocateData(ArchiveFile& file, const DirectoryEntry& entry, std::uint64_t& dataOffset) {
    if (entry.sharesHeader)
        return ZipError(kOverlapping);
    // The room must hold at least the 30-byte local header.
    if (entry.room < entry.localOffset || entry.room - entry.localOffset < kLocalHeaderSize)
        return ZipError(kInconsistent);
    std::string header;
    if (Status read = file.Read(entry.localOffset, kLocalHeaderSize, header); !read)
        return read;
    if (U32(header, 0) != kLocalSignature)
        return ZipError(kInconsistent);
    // The local header's own name and extra lengths, at offsets 26 and 28, decide where the data
    // begins. For example, a header at 100 with a name of 8 bytes and an extra field of 4 bytes
    // gives data at 142.
    dataOffset = entry.localOffset + kLocalHeaderSize + U16(header, 26) + U16(header, 28);
    // A range past the end of the file reports a truncated archive, while a range that only runs
    // past the room reports an overlap.
    if (!file.Holds(dataOffset, entry.compressedSize))
        return ZipError(kPrematureEnd);
    if (dataOffset > entry.room || entry.room - dataOffset < entry.compressedSize)
        return ZipError(kOverlapping);
    return Status::Ok();
}

Status EntryReader::Read(ArchiveFile& file, const DirectoryEntry& entry, std::uint64_t dataOffset,
                         const PieceSink& sink) {
    in_.resize(kPiece);
    out_.resize(kPiece);
    produced_ = 0;
    // The CRC-32 starting value, which Hand extends piece by piece.
    crc_ = crc32_z(0, nullptr, 0);
    ended_ = false;
    Status read =
        entry.method == kStored ? Copy(file, entry, dataOffset, sink) : Inflate(file, entry, dataOffset, sink);
    if (!read)
        return read;
    if (crc_ != entry.crc)
        return ZipError(kCrcError);
    if (produced_ != entry.entry.size)
        return ZipError(kInconsistent);
    // Reached only when the CRC and size already agree but the deflate stream never reached its
    // end.
    if (!ended_)
        return ZipError(kCompressedDataInvalid);
    return Status::Ok();
}

Status EntryReader::Copy(ArchiveFile& file, const DirectoryEntry& entry, std::uint64_t dataOffset,
                         const PieceSink& sink) {
    for (std::uint64_t done = 0; done < entry.compressedSize;) {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(in_.size(), entry.compressedSize - done));
        if (Status read = file.Read(dataOffset + done, length, in_.data()); !read)
            return read;
        if (Status handed = Hand(entry, in_.data(), length, sink); !handed)
            return handed;
        done += length;
    }
    ended_ = true;
    return Status::Ok();
}

Status EntryReader::Inflate(ArchiveFile& file, const DirectoryEntry& entry, std::uint64_t dataOffset,
                            const PieceSink& sink) {
    std::unique_ptr<z_stream, InflateEnd> stream(new z_stream{});
    // A negative window size asks for raw deflate with no zlib header or trailer, which is the
    // form zip stores.
    if (inflateInit2(stream.get(), -MAX_WBITS) != Z_OK) {
        stream.release();
        return ZipError(kMallocFailure);
    }
    std::uint64_t consumed = 0;
    while (!ended_) {
        // Input is refilled only once zlib has used all of it. This way no more than
        // compressedSize bytes are ever read.
        if (stream->avail_in == 0 && consumed < entry.compressedSize) {
            const auto length =
                static_cast<std::size_t>(std::min<std::uint64_t>(in_.size(), entry.compressedSize - consumed));
            if (Status read = file.Read(dataOffset + consumed, length, in_.data()); !read)
                return read;
            stream->next_in = reinterpret_cast<Bytef*>(in_.data());
            stream->avail_in = static_cast<uInt>(length);
            consumed += length;
        }
        // The whole output buffer is offered again on each round, since Hand has already passed on
        // the previous output.
        stream->next_out = reinterpret_cast<Bytef*>(out_.data());
        stream->avail_out = static_cast<uInt>(out_.size());
        const int result = inflate(stream.get(), Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            ended_ = true;
        else if (result == Z_BUF_ERROR && stream->avail_in == 0 && consumed == entry.compressedSize)
            break; // the data ends before the stream does
        else if (result != Z_OK)
            return ZlibError(result);
        // This can be zero when zlib only consumed input, and Hand skips such pieces.
        if (Status handed = Hand(entry, out_.data(), out_.size() - stream->avail_out, sink); !handed)
            return handed;
    }
    return Status::Ok();
}

// Passes a piece on, unless it would take the entry past its declared size.
Status EntryReader::Hand(const DirectoryEntry& entry, const char* data, std::size_t size, const PieceSink& sink) {
    if (size == 0)
        return Status::Ok();
    // produced_ never exceeds the declared size, so the subtraction cannot wrap. With a size of
    // 1000, 900 produced and a piece of 200, the piece is refused before the sink sees it.
    if (size > entry.entry.size - produced_)
        return ZipError(kInconsistent);
    crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(data), size);
    produced_ += size;
    return sink(data, size);
}

} // namespace olv::platform::zlib
