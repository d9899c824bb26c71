#include "platform/sysutils/FileSystem.h"

FileSystem* FileSystem::current_ = nullptr;

FileSystem& FileSystem::Current() { return current_ ? *current_ : Real(); }
