// fluxview: plots a light-curve file to the screen or to PNG, PDF or EPS files.
#include "Fileselect.h"
#include "Stats.h"
#include "Unit1.h"

#include <windows.h>

#include <exception>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        vcl::Application->Initialize();
        vcl::Application->SetTitle(fluxview::kApplicationTitle);
        vcl::Application->CreateForm<TForm1>();
        vcl::Application->CreateForm<TForm2>();
        vcl::Application->CreateForm<TForm3>();
        vcl::Application->Run();
    } catch (const std::exception& e) {
        vcl::Application->ShowException(e);
    }
    return 0;
}
