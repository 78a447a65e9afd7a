// A drawing file that reaches up into the timeline: the layer check must
// refuse this tree.
#include "timeline/plan_table.h"
