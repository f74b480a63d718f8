// A shared library that defines nothing: put where a system library is looked for, it stands
// for that library installed without the functions the program needs.
namespace {
[[maybe_unused]] int nothing;
}
