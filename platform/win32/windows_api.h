#pragma once
// The Windows headers, without the macros that would rename the platform interfaces'
// methods (CreateDirectory, DeleteFile ...): the backends call the wide functions by name.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CopyFile
#undef CreateDirectory
#undef DeleteFile
#undef GetComputerName
#undef GetCurrentDirectory
#undef LoadLibrary
#undef MoveFile
#undef RemoveDirectory
#undef SetCurrentDirectory
