// A timeline file that reaches up into the frame requests: the layer check
// must refuse this tree.
#include "requests/frame_request.h"
