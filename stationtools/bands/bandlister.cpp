// bandlister: turns an overview spectrum into a frequency program.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit4.h"
#include "msgbx.h"

#include <windows.h>

#include <exception>

// Form1 is created first because TForm4's constructor reads its size and TForm3 reads its save
// dialog.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        vcl::Application->Initialize();
        vcl::Application->SetTitle(kBandlisterTitle);
        Form1 = vcl::Application->CreateForm<TForm1>();
        Help = vcl::Application->CreateForm<THelp>();
        Form4 = vcl::Application->CreateForm<TForm4>();
        Form3 = vcl::Application->CreateForm<TForm3>();
        vcl::Application->Run();
    } catch (const std::exception& e) {
        vcl::Application->ShowException(e);
    }
    return 0;
}
