#include "transfer/resumption.h"

#include <algorithm>

namespace olv::transfer {

Result<bool> Resumption::MayGoOn(model::RunContext& run, platform::FtpSession& session, std::int64_t have) {
    if (overran_) {
        run.Log("O servidor não retomou " + name_ + " de onde parou: baixado de novo desde o início");
        auto now = session.Describe(name_);
        if (!now)
            return now.AsStatus();
        first_ = *now;
        return false;
    }
    if (first_.size < 0) {
        run.Log("O servidor não informou o tamanho de " + name_ + ": baixado de novo desde o início");
        return false;
    }
    const auto now = session.Describe(name_);
    if (!now)
        return now.AsStatus();
    if (*now == first_ && have <= first_.size)
        return true;
    run.Log(name_ + " mudou no servidor entre as tentativas: baixado de novo desde o início");
    first_ = *now;
    return false;
}

std::int64_t Resumption::From(std::int64_t have) {
    const auto again = std::min<std::int64_t>(have, static_cast<std::int64_t>(tail_.size()));
    repeated_ = tail_.substr(tail_.size() - static_cast<std::size_t>(again));
    return have - again;
}

Status Resumption::Take(std::string_view block, std::int64_t have, std::string_view& fresh) {
    const std::size_t compared = std::min(block.size(), repeated_.size());
    if (block.substr(0, compared) != std::string_view(repeated_).substr(0, compared)) {
        overran_ = true;
        return Status::Error(ErrorKind::Other, "o servidor não retomou " + name_ + " de onde parou");
    }
    repeated_.erase(0, compared);
    fresh = block.substr(compared);
    if (first_.size >= 0 && have + static_cast<std::int64_t>(fresh.size()) > first_.size) {
        overran_ = true;
        return Status::Error(ErrorKind::Other, "o servidor enviou mais bytes que o tamanho de " + name_);
    }
    return Status::Ok();
}

void Resumption::Kept(std::string_view written) {
    if (written.size() >= kOverlap) {
        tail_.assign(written.substr(written.size() - kOverlap));
        return;
    }
    tail_.append(written);
    if (tail_.size() > kOverlap)
        tail_.erase(0, tail_.size() - kOverlap);
}

Status Resumption::Whole(std::int64_t have) const {
    if (first_.size < 0 || have == first_.size)
        return Status::Ok();
    return Status::Error(ErrorKind::Network, "Transferência incompleta: chegaram " + std::to_string(have) +
                                                 " bytes de " + std::to_string(first_.size));
}

void Resumption::Forget() {
    overran_ = false;
    tail_.clear();
    repeated_.clear();
}

} // namespace olv::transfer
