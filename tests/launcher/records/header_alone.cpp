// The records header compiles alone as C++20.
#include "launcher/model/launcher_model.h"

int launcher_header_alone_cpp() {
    return (int)sizeof(LauncherModel);
}
