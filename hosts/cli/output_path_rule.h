// What the command may do with a name it is to write, from the kind of
// file the name leads to (links followed): replace it by a staged file,
// write the stream straight into it, or refuse. No system calls here.
#pragma once
#include <sys/types.h>

#include <string>

#include "cli/output_target.h"

namespace strobane_cli {

enum class PathKind { kAbsent, kRegular, kDirectory, kFifo, kCharacterDevice, kBlockDevice, kSocket, kOther };

enum class PathAction { kReplace, kStream, kRefuse };

// The kind of a stat result's st_mode.
PathKind PathKindOf(mode_t mode);
// "a FIFO", "a character device", ...
std::string PathKindName(PathKind kind);

// 'streamable': the bytes go out in order, never read back or rewritten.
PathAction JudgeOutputPath(PathKind kind, bool streamable);

// Whether the render's file format can be written as one stream.
bool CanStream(OutputKind kind);

// What the render writes, for messages: ".mov file", "PNG sequence".
std::string OutputWhat(OutputKind kind);

// The one-line refusal for a name judged kRefuse. 'what' names what was to
// be written there (".mov file", "settings record").
std::string RefusalText(const std::string& name, PathKind kind, const std::string& what);

}  // namespace strobane_cli
