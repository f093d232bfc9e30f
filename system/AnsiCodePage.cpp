// SPDX-License-Identifier: GPL-3.0-or-later
// Text in the character set of the user's locale, as the program writes it into its text files.
#include "system/AnsiCodePage.h"

#include <iconv.h>
#include <langinfo.h>

#include <memory>
#include <type_traits>

namespace AnsiCodePage {

namespace {
// The deleter lets iconv_close run on every return once iconv_open has succeeded.
struct IconvCloser
{
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Iconv = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;
}

QByteArray name()
{
    // CODESET names the character set of the current locale. A locale that reports plain ASCII, or
    // nothing, is written as UTF-8 instead.
    const QByteArray codeset = nl_langinfo(CODESET);
    if (codeset.isEmpty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII")
        return QByteArrayLiteral("UTF-8");
    return codeset;
}

std::optional<QByteArray> encode(const QString &text, const QByteArray &codeset)
{
    const iconv_t handle = iconv_open(codeset.constData(), "UTF-8");
    // iconv_open gives iconv_t(-1) when it cannot convert from UTF-8 to codeset.
    if (handle == iconv_t(-1))
        return std::nullopt;
    const Iconv converter(handle);

    QByteArray input = text.toUtf8();
    // The buffer is fixed at 4 bytes per UTF-8 byte plus 16, so 10 input bytes get 56. It never
    // grows, and output needing more than that fails.
    QByteArray output(input.size() * 4 + 16, Qt::Uninitialized);
    char *in = input.data();
    size_t inLeft = size_t(input.size());
    char *out = output.data();
    size_t outLeft = size_t(output.size());
    // The second call, with null input, writes any closing shift sequence. If either call fails,
    // for example on a character the codeset lacks, the result is nullopt.
    if (iconv(converter.get(), &in, &inLeft, &out, &outLeft) == size_t(-1)
        || iconv(converter.get(), nullptr, nullptr, &out, &outLeft) == size_t(-1))
        return std::nullopt;
    // Only the bytes actually written are kept: the full size minus what is left unused.
    output.truncate(output.size() - qsizetype(outLeft));
    return output;
}

}
