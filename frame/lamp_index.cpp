// The callback of every lamp: a mode flag of 1 selects the lamp's one picture
// (index 0), a flag of 0 gives -1, which shows none.
#include "module_frame.h"

double __stdcall lamp_index_from_flag(ModuleVariable *source) { return source->value - 1.0; }
