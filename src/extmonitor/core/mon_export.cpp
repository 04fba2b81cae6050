/*
 * Turns a monitor layout into C++ source statements that rebuild it, and writes them to a file.
 * MonitorSourceText emits a fixed variable block, the window's bounds and the Place's reference
 * size, a statement that empties the Place, then one block per carried item: its creation with
 * kind-specific values, the values common to all items, and its insertion. WriteMonitorSourceFile
 * writes that text only when testMode is set. The TMonImg overload takes the window's bounds from
 * the host first. StoreMonitorSource asks for a path and reports a failed write in a message box.
 */
#include "extmonitor/core/mon_export.h"

#include "extmonitor/core/mon_file.h"
#include "extmonitor/core/mon_group.h"
#include "extmonitor/core/mon_image.h"
#include "extmonitor/core/mon_indicator.h"
#include "extmonitor/core/mon_items.h"
#include "extmonitor/core/mon_window_img.h"
#include "platform/cp1250.h"
#include "platform/messages.h"
#include "platform/save_file.h"
#include "texts/lngstr.h"
#include "texts/reasons.h"


#include <cstdint>

namespace {

// Appends a line with one signed number in place of its %i.
void Line(QByteArray &out, const char *before, int64_t value, const char *after)
{
    out.append(before);
    // Decimal text with a leading minus for negatives: Line(out, "\tp->Left=", -5, ";\n") appends
    // "\tp->Left=-5;\n".
    out.append(QByteArray::number(qlonglong(value)));
    out.append(after);
}

// A text as the contents of a string literal: backslash, quote and control
// characters escaped (octal, three digits, so that no following character
// can join the escape), and the second of two question marks, so that no
// trigraph forms; every other byte as it is.
QByteArray LiteralText(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    // Starts as 0 so that the first byte can never count as a second question mark.
    char previous = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool secondQuestion = ch == '?' && previous == '?';
        previous = ch;
        if (secondQuestion) {
            out.append("\\?");
            continue;
        }
        switch (c) {
        case '\\': out.append("\\\\"); break;
        case '"': out.append("\\\""); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (c < 0x20 || c == 0x7F) {
                // Three octal digits from the top two bits, the middle three and the low three:
                // 0x1B gives \033 and 0x7F gives \177.
                const char oct[5] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                                     char('0' + (c & 7)), '\0'};
                out.append(oct);
            } else {
                // Bytes from 0x80 up, such as Windows-1250 letters, pass unchanged.
                out.append(ch);
            }
        }
    }
    return out;
}

// A colour as the signed 32-bit number it is.
int64_t Signed(uint32_t colour)
{
    // Reinterprets the bits, so 0xFFFFFFFF is written as -1 and 0x00FF0000 as 16711680. The
    // generated (TColor) cast takes that number back.
    return int32_t(colour);
}

} // namespace

QByteArray MonitorSourceText(const CMyGroup &place, const MonitorWindowRect &window)
{
    QByteArray out;
    out.append("//External Monitor Set******\n");
    out.append("\t//Variables\n");
    out.append("\tCMyText *t;\n");
    out.append("\tCMyLabel *l;\n");
    out.append("\tCMyValue *v;\n");
    out.append("\tCMyIndicator *in;\n");
    out.append("\tCMyComponent *p;\n");
    out.append("\t//Position\n");
    Line(out, "\tParent->Left=", window.Left, ";\n");
    Line(out, "\tParent->Top=", window.Top, ";\n");
    Line(out, "\tParent->Width=", window.Width, ";\n");
    Line(out, "\tParent->Height=", window.Height, ";\n");
    Line(out, "\tPlace->origWidth=", place.origWidth(), ";\n");
    Line(out, "\tPlace->origHeight=", place.origHeight(), ";\n");
    out.append("\t\n");
    out.append("\t//Clear Place\n");
    out.append("\tPlace->FreeAll();\n");
    out.append("\t\n");

    // Counts every slot, null and skipped ones included, so each "//Item n" comment gives the
    // item's position in items().
    int i = 0;
    for (const CMyComponent *item : place.items()) {
        const int number = i++;
        if (!item)
            continue;
        out.append("\t//Item ");
        out.append(QByteArray::number(number));
        out.append(" (");
        out.append(QByteArray::number(item->kind()));
        out.append(")\n");
        // The cast is tried only for the matching kind. An item whose kind matches but whose class
        // does not gets null here and falls to the skipping branch.
        const CMyText *text = item->kind() == monkind::Text ? dynamic_cast<const CMyText *>(item) : nullptr;
        const CMyLabel *label =
            item->kind() == monkind::Label ? dynamic_cast<const CMyLabel *>(item) : nullptr;
        const CMyValue *value =
            item->kind() == monkind::Value ? dynamic_cast<const CMyValue *>(item) : nullptr;
        const CMyIndicator *indicator =
            item->kind() == monkind::Indicator ? dynamic_cast<const CMyIndicator *>(item) : nullptr;
        if (text) {
            out.append("\t\t//Text - create...\n");
            out.append("\tt=new CMyText();\n");
            // The text goes between the quotes escaped, so that quotes,
            // backslashes and line breaks in it stay text; a text item that
            // never got a text writes an empty one.
            QByteArray bytes = platform::ToCp1250(text->text());
            // The text ends at its first 0 byte, the same way StoredText cuts it when a monitor
            // set is stored.
            const qsizetype nul = bytes.indexOf('\0');
            if (nul >= 0)
                bytes.truncate(nul);
            out.append("\tt->SetStr(\"");
            out.append(LiteralText(bytes));
            out.append("\");\n");
            out.append("\tp=t;\n");
        } else if (label) {
            out.append("\t\t//Label - create...\n");
            out.append("\tl=new CMyLabel();\n");
            Line(out, "\tl->ColorMk=(TColor)", Signed(label->ColorMk()), ";\n");
            Line(out, "\tl->units=", label->units(), ";\n");
            out.append("\tp=l;\n");
        } else if (value) {
            out.append("\t\t//Value - create...\n");
            out.append("\tv=new CMyValue();\n");
            Line(out, "\tv->ColorMk=(TColor)", Signed(value->ColorMk()), ";\n");
            out.append("\tp=v;\n");
        } else if (indicator) {
            out.append("\t\t//Indicator - create...\n");
            out.append("\tin=new CMyIndicator();\n");
            Line(out, "\tin->Style=", indicator->Style(), ";\n");
            Line(out, "\tin->ColorMk=(TColor)", Signed(indicator->ColorMk()), ";\n");
            out.append("\tp=in;\n");
        } else {
            // Pictures are not carried, nor anything that is none of the
            // kinds above (it would have no statement to create it).
            if (item->kind() == monkind::Image)
                out.append("\t\t//Picture skipped :(\n");
            continue;
        }
        // From here on every block is the same for all four carried kinds. p->kind is set last,
        // just before the insert.
        const CMyComponent &p = *item;
        out.append("\t\t//Common values...\n");
        Line(out, "\tp->Left=", p.Left(), ";\n");
        Line(out, "\tp->Top=", p.Top(), ";\n");
        Line(out, "\tp->Width=", p.Width(), ";\n");
        Line(out, "\tp->Height=", p.Height(), ";\n");
        Line(out, "\tp->focusable=", p.focusable(), ";\n");
        Line(out, "\tp->Color=(TColor)", Signed(p.Color()), ";\n");
        Line(out, "\tp->ltframe=(TColor)", Signed(p.ltframe()), ";\n");
        Line(out, "\tp->dkframe=(TColor)", Signed(p.dkframe()), ";\n");
        Line(out, "\tp->Down=", p.Down(), ";\n");
        Line(out, "\tp->TextColor=(TColor)", Signed(p.TextColor()), ";\n");
        Line(out, "\tp->AlignV=", p.AlignV(), ";\n");
        Line(out, "\tp->AlignH=", p.AlignH(), ";\n");
        Line(out, "\tp->rszable=", p.rszable(), ";\n");
        Line(out, "\tp->nprable=", p.nprable(), ";\n");
        Line(out, "\tp->ow=", p.ow(), ";\n");
        Line(out, "\tp->oh=", p.oh(), ";\n");
        Line(out, "\tp->minw=", p.minw(), ";\n");
        Line(out, "\tp->minh=", p.minh(), ";\n");
        Line(out, "\tp->maxw=", p.maxw(), ";\n");
        Line(out, "\tp->maxh=", p.maxh(), ";\n");
        Line(out, "\tp->id=", p.id(), ";\n");
        Line(out, "\tp->kind=", p.kind(), ";\n");
        out.append("\t\t//Insert...\n");
        // The generated code fills p->s from GetDef using the id it has just assigned, so this
        // line must stay after the id line.
        out.append("\tp->s=(CLngStr*)GetDef(p->id);\n");
        out.append("\tPlace->Insert(p);\n");
        out.append("\t\n");
    }
    return out;
}

bool WriteMonitorSourceFile(const CMyGroup &place, const MonitorWindowRect &window,
                            const QString &path, bool testMode, QString *error)
{
    // Outside test mode nothing is written and *error is left untouched.
    if (!testMode)
        return false;
    platform::FileError fault;
    if (platform::SaveFileReplacing(path, MonitorSourceText(place, window), &fault))
        return true;
    // error may be null. Only a failed write fills it, with the text for the file fault.
    if (error)
        *error = FileErrorText(fault);
    return false;
}

bool WriteMonitorSourceFile(TMonImg &monitor, const QString &path, bool testMode, QString *error)
{
    // With no host, the rect keeps its default-constructed values, and these are written as the
    // window's bounds.
    MonitorWindowRect window;
    if (monitor.Host()) {
        const QRect b = monitor.Host()->WindowBounds();
        window = {b.x(), b.y(), b.width(), b.height()};
    }
    return WriteMonitorSourceFile(monitor.Place(), window, path, testMode, error);
}

void StoreMonitorSource(TMonImg &img)
{
    QString path;
    if (!img.Host() ||
        !img.Host()->RunSaveDialog(QStringLiteral("C++ file|*.cpp"), QStringLiteral("*.cpp"), path))
        return;
    // The dialog runs before this check. With the mode at 0, the user picks a file, yet nothing is
    // written and no message is shown.
    if (img.Monitor().GlobalDiagnosticMode == 0)
        return;
    QString why;
    // testMode is passed as true because the diagnostic mode was checked just above, so a false
    // here always means a failed write.
    if (!WriteMonitorSourceFile(img, path, true, &why))
        platform::ShowMessage(TranslateText(2, lng2::kSaveFileError, LanguageIndex) + QLatin1Char('\n')
                                  + PathReason(path, why),
                              TranslateText(1, lng1::kError, LanguageIndex), platform::MsgIcon::Error,
                              platform::MsgButtons::Ok);
}
