// A folder that stands for the executable's folder, and helpers to fill and read it.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <string>

#include "MyFunc.h"

class ToolFolder {
  public:
    ToolFolder() { QVERIFY(dir_.isValid()); }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Exe() const { return Path(QStringLiteral("q907")); }
    QString Drawing() const { return Path(QStringLiteral("JWC_TEMP.TXT")); }
    QString Dat() const { return Path(QStringLiteral("q907.dat")); }

    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }

    void CopySample() const {
        QFile::remove(Drawing());
        QVERIFY(QFile::copy(QStringLiteral(Q907_SOURCE_DIR "/examples/JWC_TEMP.TXT"), Drawing()));
        QFile::setPermissions(Drawing(), QFile::ReadOwner | QFile::WriteOwner);
    }

  private:
    QTemporaryDir dir_;
};

// A settings file: position, the three flags, widths of rows 1..49 (others -1) and line 55.
inline QByteArray SettingsBytes(int x, int y, bool lines, bool circles, bool arcs,
                                const std::map<int, int>& widths, const QString& name = {}) {
    QByteArray b = "\xEF\xBB\xBF";
    b += QByteArray::number(x) + "\r\n" + QByteArray::number(y) + "\r\n";
    for (bool f : {lines, circles, arcs}) b += f ? "1\r\n" : "0\r\n";
    for (int row = 1; row <= 49; ++row) {
        const auto it = widths.find(row);
        b += QByteArray::number(it == widths.end() ? -1 : it->second) + "\r\n";
    }
    b += name.toUtf8() + "\r\n";
    return b;
}

inline QString Q(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}
