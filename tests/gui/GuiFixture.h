// What the window suites share: a folder that stands for the executable's folder, helpers to
// fill and read it, and a base for test classes that shows the window over a fresh folder.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "MyFunc.h"
#include "ScriptedPrompts.h"
#include "Support.h"
#include "Unit1.h"

class ToolFolder {
  public:
    QString Path(const QString& name) const {
        return QString::fromStdU16String((dir_.path() / name.toStdU16String()).u16string());
    }
    QString Exe() const { return Path(QStringLiteral("q907")); }
    QString Drawing() const { return Path(QStringLiteral("JWC_TEMP.TXT")); }
    QString Dat() const { return Path(QStringLiteral("q907.dat")); }

    void Write(const QString& name, const QByteArray& bytes) const {
        q907test::WriteAll(File(name), std::string_view(bytes.constData(), bytes.size()));
    }

    // The file's bytes; a file that is not there fails the test.
    QByteArray Read(const QString& name) const {
        if (!QFile::exists(Path(name))) {
            QTest::qFail(qPrintable(QStringLiteral("no file ") + name), __FILE__, __LINE__);
            return {};
        }
        const std::string bytes = q907test::ReadAll(File(name));
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }

    // A settings file's lines, without its byte-order mark and line ends.
    QList<QByteArray> Lines(const QString& name) const {
        QList<QByteArray> lines;
        for (const std::string& l : q907test::SettingsFileLines(Read(name).toStdString())) {
            lines << QByteArray(l.data(), static_cast<qsizetype>(l.size()));
        }
        return lines;
    }

    void CopySample() const {
        QFile::remove(Drawing());
        QVERIFY(QFile::copy(QStringLiteral(Q907_SOURCE_DIR "/examples/JWC_TEMP.TXT"), Drawing()));
        QFile::setPermissions(Drawing(), QFile::ReadOwner | QFile::WriteOwner);
    }

  private:
    std::filesystem::path File(const QString& name) const {
        return dir_.path() / name.toStdU16String();
    }

    q907test::TempDir dir_;
};

// A test class whose every test function starts with a fresh folder (holding the sample
// drawing when asked) and scripted prompts; Show() opens the window over them.
class WindowTest : public QObject {
    Q_OBJECT

  protected:
    explicit WindowTest(bool withSample) : withSample_(withSample) {}

    TForm1& Show() {
        form_ = std::make_unique<TForm1>(folder_->Exe(), &prompts_);
        form_->show();
        return *form_;
    }

    std::unique_ptr<ToolFolder> folder_;
    ScriptedPrompts prompts_;
    std::unique_ptr<TForm1> form_;

  private slots:
    void init() {
        folder_ = std::make_unique<ToolFolder>();
        if (withSample_) folder_->CopySample();
        prompts_ = ScriptedPrompts();
    }
    void cleanup() {
        form_.reset();
        folder_.reset();
    }

  private:
    bool withSample_;
};

// A settings file: position, the three flags, widths of rows 1..49 (others -1) and line 55.
inline QByteArray SettingsBytes(int x, int y, bool lines, bool circles, bool arcs,
                                const std::map<int, int>& widths, const QString& name = {}) {
    const std::string b =
        q907test::SettingsBytes(x, y, lines, circles, arcs, widths, name.toStdString());
    return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
}

inline QString Q(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}
