// The kit's plot window: one per process, made on first use, shown without
// taking the activation from the program's own windows, painted from a picture
// in memory so that it redraws without the page model.
#include "Output.h"

#include <cairo.h>
#include <windows.h>

namespace plotkit {

namespace {

const char kClassName[] = "PlotkitWindow";

// Owns the picture's surface, which is released when replaced or when the process ends.
struct Backbuffer {
    cairo_surface_t* surface = nullptr;
    ~Backbuffer() { Reset(); }
    void Reset() {
        if (surface) cairo_surface_destroy(surface);
        surface = nullptr;
    }
};

// The one plot window, or null before it is made and after it is destroyed.
HWND g_window = nullptr;
// The picture outlives ShowPageWindow, so WM_PAINT can redraw after the call returns.
Backbuffer g_picture;
bool g_released = false; // Std mode: a click or key ends the wait

// Copies the kept picture to the client area at 1:1; the flush makes cairo finish any pending
// drawing before the pixels are read.
void Paint(HWND wnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    if (g_picture.surface) {
        cairo_surface_flush(g_picture.surface);
        const int w = cairo_image_surface_get_width(g_picture.surface);
        const int h = cairo_image_surface_get_height(g_picture.surface);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h; // rows top down, as cairo keeps them
        bi.bmiHeader.biPlanes = 1;
        // Cairo's RGB24 keeps each pixel in 32 bits, which matches a 32-bit BI_RGB bitmap.
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, cairo_image_surface_get_data(g_picture.surface), &bi,
                          DIB_RGB_COLORS);
    }
    EndPaint(wnd, &ps);
}

LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT:
        Paint(wnd);
        return 0;
    case WM_ERASEBKGND:
        // The picture covers the whole client area, so skipping the erase avoids a flash of
        // background.
        return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
        g_released = true;
        break;
    // Clearing g_window lets EnsureWindow make a new window and ends the Std wait loop.
    case WM_NCDESTROY:
        if (wnd == g_window) g_window = nullptr;
        g_released = true;
        break;
    }
    return DefWindowProcA(wnd, msg, wp, lp);
}

const DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The class is registered once; a class already registered counts as success. The window starts
// hidden at 100 × 100 and is sized later.
bool EnsureWindow() {
    if (g_window && IsWindow(g_window)) return true;
    static bool registered = false;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        registered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        if (!registered) return false;
    }
    g_window =
        CreateWindowExA(0, kClassName, "Plot", kStyle, 0, 0, 100, 100, nullptr, nullptr, instance, nullptr);
    return g_window != nullptr;
}

} // namespace

// Adjusting an empty client rectangle gives the frame's width and height alone.
void PageWindowFrame(int& width, int& height) {
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, kStyle, FALSE, 0);
    width = r.right - r.left;
    height = r.bottom - r.top;
}

// The page is rendered before the window is touched, so a render error leaves the previous picture
// and window as they were.
std::string ShowPageWindow(const Page& page, int x, int y, int width, int height, WindowMode mode) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    RenderPage(cr, page, width, height, 1);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return cairo_status_to_string(status);
    }
    if (!EnsureWindow()) {
        cairo_surface_destroy(surface);
        return "cannot create the plot window (error " + std::to_string(GetLastError()) + ")";
    }
    g_picture.Reset();
    g_picture.surface = surface;

    // Sizes the window so that its client area is exactly width × height and the picture fills it.
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, kStyle, FALSE, 0);
    SetWindowPos(g_window, nullptr, x, y, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    if (!IsWindowVisible(g_window)) ShowWindow(g_window, SW_SHOWNOACTIVATE);
    InvalidateRect(g_window, nullptr, FALSE);
    UpdateWindow(g_window);

    // Waits until a click, a key or the window's destruction; a WM_QUIT or a GetMessage error also
    // ends the wait.
    if (mode == WindowMode::Std) {
        g_released = false;
        MSG msg;
        while (!g_released && g_window && GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The window is hidden, not destroyed, so the next plot reuses it.
        if (g_window) ShowWindow(g_window, SW_HIDE);
    } else if (mode == WindowMode::NoHold) {
        // Destruction runs WndProc's WM_NCDESTROY, which clears g_window; the picture is kept for
        // a later window.
        DestroyWindow(g_window);
    }
    return "";
}

} // namespace plotkit
