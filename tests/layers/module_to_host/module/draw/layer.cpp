// A drawing file that reaches out to a host: the layer check must refuse
// this tree.
#include "common/clip_session.h"
