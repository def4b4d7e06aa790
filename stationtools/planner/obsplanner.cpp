// obsplanner: keeps the acquisition program's daily schedule in step with the
// Sun over the station.
#include "Sternzei.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    vcl::Application->Initialize();
    vcl::Application->SetTitle("Automatic Scheduler");
    vcl::Application->CreateForm<TForm1>();
    vcl::Application->Run();
    return 0;
}
