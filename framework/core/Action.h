// Menu actions: what a registered class contributes to the running host's menu, shortcuts and rights.
#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TnActionList;

// One action of a host's menu or rights list. A class's GerarPrincAction makes
// it in the list it is given and sets, in this order: Category, Caption, Name
// ("act" + class name), OnExecute (the list's handler), Index, then what it
// needs of ShortCut, ImageIndex, Separador, VerificaSelecao, CriarMenu and
// SetControlaDireito. A right of a rights catalogue is an action too: Name the
// right, Index its number, Category its place in the rights tree, Tag 3.
class TnAction : public QObject
{
    Q_OBJECT
  public:
    using TnExecute = std::function<void(TnAction *)>;

    // Tag of the rights that a catalogue procedure adds.
    static constexpr int TagDireito = 3;

    TnAction() = default;
    ~TnAction() override;

    // The list that owns the action; nullptr until a list takes it.
    TnActionList *ActionList() const { return FList; }

    const QString &Name() const { return FName; }
    void SetName(const QString &name);
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &caption);
    // Menu path, levels separated by a backslash, each led by its order ("02 Movimentos\02 Faturamento");
    // empty for an action placed in no menu.
    const QString &Category() const { return FCategory; }
    void SetCategory(const QString &category) { FCategory = category; }
    // Order inside the category (a right's number); -1 when none was given.
    int Index() const { return FIndex; }
    void SetIndex(int index) { FIndex = index; }
    const QString &Hint() const { return FHint; }
    void SetHint(const QString &hint) { FHint = hint; }
    // Key text with modifiers ("Shift+Ctrl+E"); empty for none.
    const QString &ShortCut() const { return FShortCut; }
    void SetShortCut(const QString &shortCut) { FShortCut = shortCut; }
    const QStringList &SecondaryShortCuts() const { return FSecondary; }
    void AddSecondaryShortCut(const QString &shortCut);
    // True when `shortCut` is the action's shortcut or one of its secondary ones (modifiers in any order).
    bool TemAtalho(const QString &shortCut) const;
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index) { FImageIndex = index; }
    // A separator line before the menu entry.
    bool Separador() const { return FSeparador; }
    void SetSeparador(bool on) { FSeparador = on; }
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    // Selection parameters, ";"-separated, that must be set before the class opens.
    const QString &VerificaSelecao() const { return FVerificaSelecao; }
    void SetVerificaSelecao(const QString &names) { FVerificaSelecao = names; }
    // False: the action exists (creation by name, shortcut, rights) but gets no menu entry.
    bool CriarMenu() const { return FCriarMenu; }
    void SetCriarMenu(bool on) { FCriarMenu = on; }
    // False: the action is not subject to user rights.
    bool ControlaDireito() const { return FControlaDireito; }
    void SetControlaDireito(bool on) { FControlaDireito = on; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool on);
    bool Visible() const { return FVisible; }
    void SetVisible(bool on);

    // The class the action opens: the one set, else the name without its "act" prefix
    // (empty when the name has no such prefix).
    QString NomeClasse() const;
    void SetNomeClasse(const QString &className) { FNomeClasse = className; }

    const TnExecute &OnExecute() const { return FOnExecute; }
    void SetOnExecute(TnExecute handler) { FOnExecute = std::move(handler); }
    // Runs the handler when the action is enabled and has one; answers whether it ran.
    bool Execute();

  signals:
    // Caption, Enabled or Visible changed: a menu showing the action redraws it.
    void Alterada(TnAction *action);

  private:
    friend class TnActionList;
    TnActionList *FList = nullptr;
    QString FName;
    QString FCaption;
    QString FCategory;
    int FIndex = -1;
    QString FHint;
    QString FShortCut;
    QStringList FSecondary;
    int FImageIndex = -1;
    bool FSeparador = false;
    int FTag = 0;
    QString FVerificaSelecao;
    bool FCriarMenu = true;
    bool FControlaDireito = true;
    bool FEnabled = true;
    bool FVisible = true;
    QString FNomeClasse;
    TnExecute FOnExecute;
};

// Owns its actions, in the order they were added; destroying the list or
// removing an action destroys it (hold actions through QPointer when they may outlive the list).
class TnActionList
{
  public:
    TnActionList() = default;
    ~TnActionList();
    TnActionList(const TnActionList &) = delete;
    TnActionList &operator=(const TnActionList &) = delete;

    // A new action owned by the list and attached to it.
    TnAction *NovaAction();
    // Takes over an action made elsewhere.
    TnAction *Add(std::unique_ptr<TnAction> action);

    int Count() const { return int(FActions.size()); }
    TnAction *At(int index) const { return FActions.at(size_t(index)).get(); }
    QList<TnAction *> Actions() const;
    int IndexOf(const TnAction *action) const;
    // First action of that name, letter case ignored; nullptr for none.
    TnAction *Find(const QString &name) const;
    // First enabled action answering to the shortcut; nullptr for none.
    TnAction *FindAtalho(const QString &shortCut) const;

    bool Remove(TnAction *action);
    void Clear();

    // The execute handler the framework hands to the classes along with the list.
    const TnAction::TnExecute &OnExecute() const { return FOnExecute; }
    void SetOnExecute(TnAction::TnExecute handler) { FOnExecute = std::move(handler); }

  private:
    std::vector<std::unique_ptr<TnAction>> FActions;
    TnAction::TnExecute FOnExecute;
};

// Host modules of one branch of a class (the programs that branch serves).
using TnPerModulos = QSet<int>;

// True when the branch serves the running host: the class then makes the branch's action.
bool nRamoAtende(const TnPerModulos &ramo, int host);

// The start of a class's menu action: a new action of the list with, in this
// order, Category, Caption, Name ("act" + class name), the list's execute handler and Index.
TnAction *nNovaActionClasse(TnActionList &list, const QString &className, const QString &category,
                            const QString &caption, int index = -1);

// A shortcut text in one spelling: modifiers in a fixed order, upper case, no blanks
// ("shift + ctrl+e" -> "CTRL+SHIFT+E"); empty for an empty text.
QString nNormalizarAtalho(const QString &shortCut);
