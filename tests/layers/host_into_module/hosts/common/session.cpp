// A host file that reaches past the module's records into its dispatch:
// the layer check must refuse this tree.
#include "entry/selector_table.h"
