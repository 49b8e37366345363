// Menu actions and the lists that own them.
#include "framework/core/Action.h"

#include <algorithm>

namespace
{

// Matches shortcuts, finds actions and keeps their ownership in one list. Shortcut texts are
// compared only after nNormalizarAtalho has brought both to one spelling, so an action keeps the
// text it was given. A class starts its menu action with nNovaActionClasse, which has the list
// create and own the action and copies the list's handler into it; Execute later calls that copy.
// Setting the list's handler must therefore come before actions are made.
const QString ActPrefix = QStringLiteral("act");

// Modifier order of the normalised form; anything else is the key.
const QStringList Modificadores = {QStringLiteral("CTRL"), QStringLiteral("SHIFT"), QStringLiteral("ALT"),
                                   QStringLiteral("META")};

QString modificador(const QString &part)
{
    if (part == QLatin1String("CONTROL"))
        return QStringLiteral("CTRL");
    return part;
}

} // namespace

// Upper-cases the text, splits off the key, then removes duplicate modifiers and sorts the rest.
QString nNormalizarAtalho(const QString &shortCut)
{
    QString text = shortCut.toUpper();
    text.remove(QLatin1Char(' '));
    if (text.isEmpty())
        return QString();
    // The key is what follows the last '+'; "Ctrl++" is Ctrl with the plus key.
    QString key;
    // The plus key would be lost in a split on '+', so it is taken first: "CTRL++" loses two
    // characters and leaves "CTRL", while a lone "+" loses one and leaves no modifiers.
    if (text.endsWith(QLatin1String("++")) || text == QLatin1String("+")) {
        key = QStringLiteral("+");
        text.chop(std::min<qsizetype>(2, text.size()));
    } else {
        const qsizetype p = text.lastIndexOf(QLatin1Char('+'));
        key = text.mid(p + 1);
        text = p < 0 ? QString() : text.left(p);
    }
    QStringList mods;
    for (const QString &part : text.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const QString m = modificador(part);
        if (!mods.contains(m))
            mods.append(m);
    }
    // A part that is not a known modifier ranks after the four known ones, and the stable sort
    // keeps such parts in the order they were typed.
    const auto rank = [](const QString &m) {
        const qsizetype i = Modificadores.indexOf(m);
        return i < 0 ? Modificadores.size() : i;
    };
    std::stable_sort(mods.begin(), mods.end(), [&](const QString &a, const QString &b) { return rank(a) < rank(b); });
    mods.append(key);
    return mods.join(QLatin1Char('+'));
}

TnAction::~TnAction() = default;

// The name is mirrored in the QObject's objectName, so both must change here together. Alterada is
// not emitted for a name.
void TnAction::SetName(const QString &name)
{
    FName = name;
    setObjectName(name);
}

void TnAction::SetCaption(const QString &caption)
{
    // An unchanged caption emits nothing, which spares needless redraws and ends a loop in which a
    // handler sets the same value again.
    if (FCaption == caption)
        return;
    FCaption = caption;
    emit Alterada(this);
}

void TnAction::AddSecondaryShortCut(const QString &shortCut)
{
    // Empty texts and shortcuts the action already answers to are dropped, whatever their
    // spelling: "Ctrl+Shift+E" is not added beside "Shift+Ctrl+E".
    if (!nNormalizarAtalho(shortCut).isEmpty() && !TemAtalho(shortCut))
        FSecondary.append(shortCut);
}

bool TnAction::TemAtalho(const QString &shortCut) const
{
    const QString wanted = nNormalizarAtalho(shortCut);
    if (wanted.isEmpty())
        return false;
    if (nNormalizarAtalho(FShortCut) == wanted)
        return true;
    return std::any_of(FSecondary.cbegin(), FSecondary.cend(),
                       [&](const QString &s) { return nNormalizarAtalho(s) == wanted; });
}

void TnAction::SetEnabled(bool on)
{
    if (FEnabled == on)
        return;
    FEnabled = on;
    emit Alterada(this);
}

void TnAction::SetVisible(bool on)
{
    if (FVisible == on)
        return;
    FVisible = on;
    emit Alterada(this);
}

QString TnAction::NomeClasse() const
{
    if (!FNomeClasse.isEmpty())
        return FNomeClasse;
    // The name must be longer than the prefix: "actFoo" gives "Foo", but "act" alone gives an
    // empty text. The prefix matches in any letter case.
    if (FName.size() > ActPrefix.size() && FName.startsWith(ActPrefix, Qt::CaseInsensitive))
        return FName.mid(ActPrefix.size());
    return QString();
}

bool TnAction::Execute()
{
    if (!FEnabled || !FOnExecute)
        return false;
    FOnExecute(this);
    return true;
}

TnActionList::~TnActionList()
{
    Clear();
}

TnAction *TnActionList::NovaAction()
{
    return Add(std::make_unique<TnAction>());
}

TnAction *TnActionList::Add(std::unique_ptr<TnAction> action)
{
    if (!action)
        return nullptr;
    action->FList = this;
    FActions.push_back(std::move(action));
    // The pointer stays valid while the list grows, because the vector moves the unique_ptrs and
    // not the actions.
    return FActions.back().get();
}

QList<TnAction *> TnActionList::Actions() const
{
    QList<TnAction *> all;
    all.reserve(qsizetype(FActions.size()));
    for (const auto &a : FActions)
        all.append(a.get());
    return all;
}

int TnActionList::IndexOf(const TnAction *action) const
{
    for (size_t i = 0; i < FActions.size(); ++i)
        if (FActions[i].get() == action)
            return int(i);
    return -1;
}

TnAction *TnActionList::Find(const QString &name) const
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return nullptr;
    for (const auto &a : FActions)
        if (a->Name().compare(n, Qt::CaseInsensitive) == 0)
            return a.get();
    return nullptr;
}

TnAction *TnActionList::FindAtalho(const QString &shortCut) const
{
    // A disabled action is passed over, so a later enabled one with the same shortcut still
    // answers. Visible plays no part.
    for (const auto &a : FActions)
        if (a->Enabled() && a->TemAtalho(shortCut))
            return a.get();
    return nullptr;
}

bool TnActionList::Remove(TnAction *action)
{
    const int i = IndexOf(action);
    if (i < 0)
        return false;
    // The action is taken out before the erase and destroyed on return, so handlers of its
    // destruction see a list that no longer holds it.
    std::unique_ptr<TnAction> doomed = std::move(FActions[size_t(i)]);
    FActions.erase(FActions.begin() + i);
    return true;
}

void TnActionList::Clear()
{
    // Last first, and out of the vector before destruction: a handler reacting to
    // the destruction must not find half-destroyed actions in the list.
    while (!FActions.empty()) {
        std::unique_ptr<TnAction> doomed = std::move(FActions.back());
        FActions.pop_back();
    }
}

bool nRamoAtende(const TnPerModulos &ramo, int host)
{
    // An empty set serves no host.
    return ramo.contains(host);
}

TnAction *nNovaActionClasse(TnActionList &list, const QString &className, const QString &category,
                            const QString &caption, int index)
{
    TnAction *a = list.NovaAction();
    a->SetCategory(category);
    a->SetCaption(caption);
    a->SetName(ActPrefix + className);
    a->SetOnExecute(list.OnExecute());
    a->SetIndex(index);
    return a;
}
