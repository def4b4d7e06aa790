// dailycurves: keeps the station's web image of the day's light curves current.
#include "Xyplott.h"

#include <windows.h>

#include <exception>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        vcl::Application->Initialize();
        vcl::Application->SetTitle(dailycurves::kApplicationTitle);
        vcl::Application->CreateForm<TForm1>();
        vcl::Application->Run();
    } catch (const std::exception& e) {
        vcl::Application->ShowException(e);
    }
    return 0;
}
