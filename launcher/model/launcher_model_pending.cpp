// Least behaviour of operations whose components have not landed yet. Each
// stub goes when its component brings the real operation.
#include "launcher/model/launcher_model_pending.h"
