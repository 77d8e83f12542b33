// Builds a drawing with the installed library, writes it to the file named by argv[1], reads it
// back and checks what it holds. Exit status 0 when everything came back.
#include <iostream>

#include "JwwGaibu.h"
#include "MyFunc.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: consumer FILE\n";
        return 2;
    }
    TJGdata out;
    out.A_Col(3, 0);
    out.A_Line(0, 0, 10, 0.5);
    out.A_Circle(5, 5, 2);
    out.A_Text(0, 1, 1, 4, 0, u"installed");
    out.S_Init();
    out.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    if (!out.SaveTempFile(FromUtf8(argv[1]))) {
        std::cerr << "consumer: cannot write " << argv[1] << "\n";
        return 1;
    }

    TJGdata in;
    in.OpenTempFile(FromUtf8(argv[1]));
    const bool ok = in.EntN == 3 && in.EntLineN == 1 && in.EntLine[0].att.Col == 3 &&
                    in.EntLine[0].y2 == 0.5 && in.EntCircN == 1 && in.EntTextN == 1 &&
                    in.EntText[0].st == u"installed" && DblToTxt(0.1) == u"0.1";
    std::cout << (ok ? "consumer: ok" : "consumer: the drawing did not come back") << "\n";
    return ok ? 0 : 1;
}
