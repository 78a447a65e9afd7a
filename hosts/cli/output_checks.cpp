/*
 * Sends each path a command would write to the check for its kind; the first bad one throws and
 * ends the run. The checks open nothing, and the resolved paths are dropped, as OutputFile
 * resolves its name again.
 */
#include "cli/output_checks.h"

#include "cli/output_file.h"
#include "cli/output_path_rule.h"
#include "cli/output_target.h"
#include "cli/sequence_files.h"

namespace strobane_cli {

void CheckOutputPaths(const Command& command) {
  const bool renders =
      command.kind == CommandKind::kRender || command.kind == CommandKind::kHead || command.kind == CommandKind::kTail;
  // With a null output there is no path to look at.
  if (renders && command.nullOutput == NullOutput::kNone) {
    const OutputTarget target = ClassifyOutput(command.output, command.raw);
    if (target.kind == OutputKind::kPngSequence)
      CheckSequenceFiles(target.pattern);
    else if (!target.toStandardOutput())
      CheckOutputPath(target.path, CanStream(target.kind), OutputWhat(target.kind));
  }
  if (command.kind == CommandKind::kStill && !command.output.empty())
    CheckOutputPath(command.output, true, "PNG picture");
  if (command.kind == CommandKind::kClip) CheckOutputPath(command.output, true, "MLT XML clip");
  if (command.settings.saveTo) CheckOutputPath(*command.settings.saveTo, true, "settings record");
  // "-" is not treated as a path here.
  if (command.progressTo && *command.progressTo != "-") CheckOutputPath(*command.progressTo, true, "progress report");
}

}  // namespace strobane_cli
