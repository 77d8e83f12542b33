// Reals whose texts take the formatter's different routes (signed zero, subnormal, huge, long
// fractions, the edges of the plain and exponent forms), and the text the writers give a record
// of numbers: the head, then each real as DblToTxt gives it, one blank between each.
#pragma once

#include <initializer_list>
#include <string>

#include "MyFunc.h"

inline constexpr double kAwkwardReals[] = {0.0,
                                           -0.0,
                                           0.1,
                                           -1.5,
                                           1e-5,
                                           1e15,
                                           5e-324,
                                           -1e300,
                                           2.0 / 3,
                                           1e-4,
                                           99999.99999999999,
                                           123456789012345.6};

inline std::u16string NumbersRecord(std::u16string head, std::initializer_list<double> reals) {
    for (const double x : reals) {
        if (!head.empty()) head += u' ';
        head += DblToTxt(x);
    }
    return head;
}
