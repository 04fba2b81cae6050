// The About window: the logo, the build date and time of the program and the
// protocol number it speaks; its caption follows the language each time it
// is shown.
#pragma once

#include <QDialog>
#include <QLabel>

// A label that reports a click (the About window's "OK").
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit TClickLabel(const QString &text, QWidget *parent = nullptr);
signals:
    void clicked();
protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
private:
    bool Pressed = false;
};

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    // The window with this program's build stamps.
    explicit TFormAbout(QWidget *parent = nullptr);
    // The same with given build stamps ("Aug 27 2018", "10:29:26").
    TFormAbout(QWidget *parent, const QString &buildDate, const QString &buildTime);

    // Fills the labels and centres the window on the screen.
    void FormCreate(const QString &buildDate, const QString &buildTime);
    // Sets the caption for LanguageIndex; runs every time the window shows.
    void FormActivate();
    // Closes the window (a click on "OK").
    void Button1Click();

    // The caption for a language (a Language, LangEnglish to LangCzech);
    // empty for any other value, which leaves the caption as it was.
    static QString CaptionFor(int language);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The controls, by the object names they carry: the logo, the program's
    // line, the protocol, the build date and time, and "OK".
    void BuildLayout();
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LabelRsKey = nullptr;
    QLabel *LabelDate = nullptr;
    QLabel *LabelTime = nullptr;
    TClickLabel *LabelExit = nullptr;
};
