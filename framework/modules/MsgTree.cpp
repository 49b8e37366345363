// The message tree of a process run.
#include "framework/modules/MsgTree.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"

#include <functional>

int TnMsgTreeNode::Nivel() const
{
    int n = 0;
    for (const TnMsgTreeNode *p = FPai; p; p = p->FPai)
        ++n;
    return n;
}

TnMsgTreeLista::TnMsgTreeLista(QObject *parent) : QObject(parent) {}

TnMsgTreeLista::~TnMsgTreeLista() = default;

bool TnMsgTreeLista::TipoValido(int tipo)
{
    switch (tipo) {
    case tmErro:
    case tmAviso:
    case tmGrupo:
    case tmInformacao:
    case tmSucesso:
        return true;
    default:
        return false;
    }
}

QString TnMsgTreeLista::NomeTipo(int tipo)
{
    switch (tipo) {
    case tmErro:
        return QStringLiteral("Erro");
    case tmAviso:
        return QStringLiteral("Aviso");
    case tmGrupo:
        return QStringLiteral("Grupo");
    case tmInformacao:
        return QStringLiteral("Informação");
    case tmSucesso:
        return QStringLiteral("Sucesso");
    default:
        return QString();
    }
}

TnMsgTreeNode *TnMsgTreeLista::Adicionar(int tipo, const QString &texto, TnMsgTreeNode *pai)
{
    if (!TipoValido(tipo))
        throw EnException(QStringLiteral("Tipo de mensagem desconhecido: %1.").arg(tipo));
    // Checked by address before anything is read through it: a node of another
    // list, or one removed by Limpar, must not be followed.
    if (pai && !FVivos.contains(pai))
        throw EnException(
            QStringLiteral("A mensagem \"%1\" foi dada com um nó pai que não pertence a esta lista.").arg(texto));
    // A message may quote what a peer answered: its control characters never reach a window, a log or a line.
    FNos.push_back(std::unique_ptr<TnMsgTreeNode>(new TnMsgTreeNode(this, tipo, Nutil::SemControles(texto), pai)));
    TnMsgTreeNode *no = FNos.back().get();
    FVivos.insert(no);
    if (pai)
        pai->FFilhos.append(no);
    else
        FRaizes.append(no);
    emit NoAdicionado(no);
    return no;
}

void TnMsgTreeLista::Limpar()
{
    FApuracao = {};
    FDesfeitos = 0;
    ++FGeracao;
    if (FNos.empty())
        return;
    FRaizes.clear();
    FVivos.clear();
    FNos.clear();
    emit Limpa();
}

// Information lines too: a run tells of its work in them as well ("Foram geradas 20 nota(s)").
void TnMsgTreeLista::MarcarDesfeito(TnMsgTreeNode *no)
{
    if (!no || !FVivos.contains(no) || (no->FTipo != tmSucesso && no->FTipo != tmInformacao))
        return;
    no->FTipo = tmAviso;
    no->FTexto = QStringLiteral("Desfeito: ") + no->FTexto;
    ++FDesfeitos;
    emit NoAlterado(no);
}

QList<TnMsgTreeNode *> TnMsgTreeLista::Nos() const
{
    QList<TnMsgTreeNode *> out;
    out.reserve(int(FNos.size()));
    std::function<void(TnMsgTreeNode *)> visit = [&](TnMsgTreeNode *n) {
        out.append(n);
        for (TnMsgTreeNode *f : n->Filhos())
            visit(f);
    };
    for (TnMsgTreeNode *r : FRaizes)
        visit(r);
    return out;
}

int TnMsgTreeLista::Quantidade(int tipo) const
{
    int n = 0;
    for (const auto &no : FNos)
        if (no->Tipo() == tipo)
            ++n;
    return n;
}

QString TnMsgTreeLista::Texto() const
{
    QString out;
    for (const TnMsgTreeNode *n : Nos()) {
        const QString recuo(n->Nivel() * 2, QLatin1Char(' '));
        out += recuo;
        if (n->Tipo() != tmGrupo)
            out += NomeTipo(n->Tipo()) + QStringLiteral(": ");
        // Lines of a multi-line text stay under their node.
        QString texto = n->Texto();
        texto.replace(QLatin1Char('\n'), QStringLiteral("\n") + recuo + QStringLiteral("  "));
        out += texto;
        out += QLatin1Char('\n');
    }
    return out;
}
