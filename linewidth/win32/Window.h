// A window of a class of its own whose messages go to the C++ object that made it: the class
// is registered once per program, and the object is found from the window through its user
// data.
#pragma once

#include <windows.h>

// What a window class is registered with.
struct WindowClass {
    const wchar_t* name = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;
};

// Registers the class with proc unless the program has done so already.
void RegisterClassOnce(const WindowClass& cls, WNDPROC proc);

class Window {
  public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return hwnd_; }

  protected:
    Window() = default;
    virtual ~Window() { Destroy(); }

    // Registers cls and creates the window; its messages from the first on go to OnMessage.
    void Create(const WindowClass& cls, DWORD exStyle, const wchar_t* title, DWORD style, int x,
                int y, int width, int height, HWND parent);
    // Destroys the window, if it is still there, without its messages reaching the object
    // any more: an owner that is being destroyed can no longer take them.
    void Destroy();

    virtual LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) = 0;

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    HWND hwnd_ = nullptr;
};
