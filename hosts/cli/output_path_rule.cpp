#include "cli/output_path_rule.h"

#include <sys/stat.h>

namespace strobane_cli {

PathKind PathKindOf(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return PathKind::kRegular;
    case S_IFDIR: return PathKind::kDirectory;
    case S_IFIFO: return PathKind::kFifo;
    case S_IFCHR: return PathKind::kCharacterDevice;
    case S_IFBLK: return PathKind::kBlockDevice;
    case S_IFSOCK: return PathKind::kSocket;
    default: return PathKind::kOther;
  }
}

std::string PathKindName(PathKind kind) {
  switch (kind) {
    case PathKind::kAbsent: return "missing";
    case PathKind::kRegular: return "a regular file";
    case PathKind::kDirectory: return "a folder";
    case PathKind::kFifo: return "a FIFO";
    case PathKind::kCharacterDevice: return "a character device";
    case PathKind::kBlockDevice: return "a block device";
    case PathKind::kSocket: return "a socket";
    case PathKind::kOther: break;
  }
  return "not a regular file";
}

PathAction JudgeOutputPath(PathKind kind, bool streamable) {
  switch (kind) {
    case PathKind::kAbsent:
    case PathKind::kRegular: return PathAction::kReplace;
    // A pipe or a terminal-like device takes bytes in order and keeps none:
    // only what never seeks back can go there.
    case PathKind::kFifo:
    case PathKind::kCharacterDevice: return streamable ? PathAction::kStream : PathAction::kRefuse;
    // A disk, a socket or a folder is never the command's to replace.
    case PathKind::kDirectory:
    case PathKind::kBlockDevice:
    case PathKind::kSocket:
    case PathKind::kOther: break;
  }
  return PathAction::kRefuse;
}

bool CanStream(OutputKind kind) {
  switch (kind) {
    // .mov puts its index at the end and goes back for it, .mxf its
    // partitions' sizes; a PNG sequence is many files.
    case OutputKind::kMov:
    case OutputKind::kMxf:
    case OutputKind::kPngSequence: return false;
    case OutputKind::kMp4:  // fragmented when streamed
    case OutputKind::kMkv:
    case OutputKind::kWav:
    case OutputKind::kY4mFile:
    case OutputKind::kY4mStdout:
    case OutputKind::kRawFile:
    case OutputKind::kRawStdout:
    case OutputKind::kNull:
    case OutputKind::kNullConvert: break;
  }
  return true;
}

std::string OutputWhat(OutputKind kind) {
  switch (kind) {
    case OutputKind::kMov: return ".mov file";
    case OutputKind::kMp4: return ".mp4 file";
    case OutputKind::kMkv: return ".mkv file";
    case OutputKind::kMxf: return ".mxf file";
    case OutputKind::kWav: return ".wav file";
    case OutputKind::kY4mFile:
    case OutputKind::kY4mStdout: return "Y4M stream";
    case OutputKind::kPngSequence: return "PNG sequence";
    case OutputKind::kRawFile:
    case OutputKind::kRawStdout: return "raw frames";
    case OutputKind::kNull:
    case OutputKind::kNullConvert: break;
  }
  return "nothing";
}

std::string RefusalText(const std::string& name, PathKind kind, const std::string& what) {
  const std::string start = "'" + name + "' is " + PathKindName(kind);
  if (kind == PathKind::kFifo || kind == PathKind::kCharacterDevice)
    return start + ", and a " + what + " cannot be written as a stream; name a regular file";
  return start + ": not replaced by a " + what + "; name a regular file";
}

}  // namespace strobane_cli
