#include "EditText.h"

#include <Cp1250.h>

#include <QLineEdit>

#include <string_view>
#include <utility>

namespace {

QString Decoded(std::string_view bytes)
{
    return QString::fromStdU16String(DecodeCp1250(bytes));
}

// What the edit does not show of its text. A child of the edit, so it lives and dies with it.
class HiddenRest : public QObject
{
public:
    explicit HiddenRest(QLineEdit *edit)
        : QObject(edit)
    {
        setObjectName(QStringLiteral("HiddenRest"));
        // Qt reports an edit before the selection it removed, so `wholeSelected` still tells what
        // the user's change replaced.
        connect(edit, &QLineEdit::textEdited, this, &HiddenRest::Edited);
        connect(edit, &QLineEdit::selectionChanged, this, [this, edit] {
            wholeSelected
                = edit->hasSelectedText() && edit->selectionLength() == edit->text().size();
        });
    }

    std::string rest;

    void Set(const QString &shown, std::string hidden)
    {
        lastShown = shown;
        rest = std::move(hidden);
        dropped.clear();
        droppedWith.clear();
    }

private:
    void Edited(const QString &shown)
    {
        if (wholeSelected && !rest.empty()) {
            droppedWith = lastShown;
            dropped = std::exchange(rest, std::string());
        } else if (rest.empty() && !dropped.empty() && shown == droppedWith) {
            rest = std::exchange(dropped, std::string()); // the replacement was undone
        }
        lastShown = shown;
    }

    QString lastShown;
    std::string dropped;
    QString droppedWith; // the shown text that `dropped` followed
    bool wholeSelected = false;
};

HiddenRest *RestOf(const QLineEdit *edit)
{
    return edit->findChild<HiddenRest *>(QStringLiteral("HiddenRest"), Qt::FindDirectChildrenOnly);
}

} // namespace

void SetEditText(QLineEdit *edit, const std::string &text)
{
    // One byte is one character in Windows-1250, so the cut never splits one.
    const std::string_view shown = std::string_view(text).substr(0, ShownLength);
    HiddenRest *rest = RestOf(edit);
    if (!rest && shown.size() < text.size())
        rest = new HiddenRest(edit);
    edit->setText(Decoded(shown));
    if (rest)
        rest->Set(edit->text(), text.substr(shown.size()));
}

std::string EditText(const QLineEdit *edit)
{
    std::string text = EncodeCp1250(edit->text().toStdU16String());
    if (const HiddenRest *rest = RestOf(edit))
        text += rest->rest;
    return text;
}
