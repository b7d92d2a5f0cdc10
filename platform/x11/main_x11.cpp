// Entry point of the Linux program.
#include "app/saver_app.h"

int main(int argc, char** argv) {
    CSaverApp app(argc, argv, 0);
    app.InitInstance();
    return 0;
}
