// Vantrel: an interactive periodic table of the elements, in French.
#include "app/application.h"
#include "app/startup.h"

#include "platform/SysUtils.h"

#include <cstdio>

int main(int argc, char** argv)
{
    TVantrelApplication app(argc, argv);
    try {
        return RunApplication();
    } catch (...) {
        // Only a damaged program gets here (a window that cannot be built).
        ApplicationHandleException();
        return 1;
    }
}
