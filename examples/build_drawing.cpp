// Builds a small drawing in memory with the adders and writes it as an exchange file.
//
//     build_drawing [FILE]      (default: drawing.txt)
#include <iostream>
#include <string>

#include "JwwGaibu.h"
#include "MyFunc.h"

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "drawing.txt";

    TJGdata drawing;
    drawing.WidF = true;      // write line widths
    drawing.MojiCode = true;  // UTF-8 with its byte-order mark

    // A frame on layer group 0, layer 1, in colour 2 with width 50.
    drawing.A_LGrp(0);
    drawing.A_Lay(1);
    drawing.A_Col(2, 0);
    drawing.A_Ltp(1, 0);
    drawing.A_Wid(50);
    drawing.A_Line(0, 0, 400, 0);
    drawing.A_Line(400, 0, 400, 300);
    drawing.A_Line(400, 300, 0, 300);
    drawing.A_Line(0, 300, 0, 0);

    // A circle and a half-circle arc on layer 2 in dashed line type 2.
    drawing.A_Lay(2);
    drawing.A_Col(5, 0);
    drawing.A_Ltp(2, 0);
    drawing.A_Wid(25);
    drawing.A_Circle(100, 150, 40);
    drawing.A_Arc(300, 150, 40, 0, 180, 1, 0);

    // A title in text style 3 and a dimension of the bottom edge, whose blank text becomes its
    // length.
    drawing.A_Lay(3);
    drawing.A_Mjs(3, 0, 0, 0, 0, 0);
    drawing.A_Font(u"ＭＳ ゴシック");
    drawing.A_Text(0, 20, 260, 10, 0, u"平面図 1/100");
    drawing.A_Dim(0, -20, 400, -20, 190, -15, 12, 0, u"");

    // A red triangle.
    drawing.A_Col(10, 0);
    drawing.A_SColRGB(255, 0, 0);
    drawing.A_Solid3(150, 50, 250, 50, 200, 120);

    drawing.S_Init();
    drawing.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    if (!drawing.SaveTempFile(FromUtf8(path))) {
        std::cerr << "build_drawing: cannot write " << path << "\n";
        return 1;
    }
    std::cout << "wrote " << drawing.EntN << " entities (" << drawing.t_MemN << " records) to "
              << path << "\n";
    return 0;
}
