#include <gtest/gtest.h>

#include <QStringEncoder>

#include "output/Win1252.h"
#include "settings/IniFile.h"
#include "support/QtPrinters.h"

namespace {

QByteArray encoded(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encode(encoding);
    return encode(text);
}

// The suite's own bytes and what an editor saves again (Windows Notepad: UTF-8 or UTF-16 of either
// byte order, each with its mark) read alike, accents included.
TEST(IniFile, ReadsEachEncodingAnEditorSaves) {
    const QString text = QStringLiteral(
        "; configuração\r\n[VOLD]\r\nAno=2009\r\nCaminho_Base_Dados=C:\\VOLD_8\\São João\\\r\n");
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Windows-1252", Win1252::encode(text)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16 little-endian with its mark",
         "\xFF\xFE" + encoded(text, QStringConverter::Utf16LE)},
        {"UTF-16 big-endian with its mark", "\xFE\xFF" + encoded(text, QStringConverter::Utf16BE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IniFile ini = IniFile::fromBytes(c.bytes);
        EXPECT_EQ(ini.value(QStringLiteral("vold"), QStringLiteral("ANO")), QStringLiteral("2009"));
        EXPECT_EQ(ini.value(QStringLiteral("VOLD"), QStringLiteral("Caminho_Base_Dados")),
                  QStringLiteral("C:\\VOLD_8\\São João\\"));
    }
}

}  // namespace
