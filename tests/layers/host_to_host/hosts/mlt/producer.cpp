// An editor adapter that reaches into the command: the layer check must
// refuse this tree.
#include "cli/render_command.h"
