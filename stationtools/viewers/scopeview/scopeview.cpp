// scopeview: shows spectrum files as dot plots of level in dB over frequency.
#include "UnitYT.h"
#include "imagewn.h"

#include <windows.h>

#include <exception>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        vcl::Application->Initialize();
        ImageForm = vcl::Application->CreateForm<TImageForm>();
        Form2 = vcl::Application->CreateForm<TForm2>();
        vcl::Application->Run();
    } catch (const std::exception& e) {
        vcl::Application->ShowException(e);
    }
    return 0;
}
