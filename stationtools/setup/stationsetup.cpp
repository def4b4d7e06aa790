// stationsetup: installs a station's software and settings from one window.
#include "Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    vcl::Application->Initialize();
    vcl::Application->CreateForm<TForm1>();
    vcl::Application->Run();
    return 0;
}
