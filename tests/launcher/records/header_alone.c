/* The records header compiles alone as C11. */
#include "launcher/model/launcher_model.h"

int launcher_header_alone_c(void) {
    LauncherModel* model = 0;
    return (int)sizeof(LauncherSettings) + (model ? model->view : 0);
}
