// Masks of the chart structures and the tree checks of the charts.
#include "framework/finance/Classificacao.h"
#include "framework/core/Literal.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"

namespace Nutilmascara
{
bool ValidarMascaraPlanoContas(const QString &mascara)
{
    // The size test refuses a bare "9.", so there is at least one position after the group digit.
    if (mascara.size() < 3 || mascara.size() > 30 || !mascara.startsWith(u"9."))
        return false;
    // The split keeps empty parts, which is how a doubled or trailing separator is caught:
    // "9.99.999" passes, "9..9" and "9.9." do not.
    for (const QString &nivel : mascara.split(u'.')) {
        if (nivel.isEmpty())
            return false;
        for (QChar c : nivel)
            if (c != u'9')
                return false;
    }
    return true;
}
} // namespace Nutilmascara

namespace Nmobsfuncoes_u
{
// Cuts at the last separator, so repeated calls climb the tree one level at a time. CheckArvore
// takes the empty result as "first level, no parent".
QString TiraNivel(const QString &classificacao)
{
    const QString c = classificacao.trimmed();
    const qsizetype p = c.lastIndexOf(u'.');
    return p < 0 ? QString() : c.left(p);
}
} // namespace Nmobsfuncoes_u

namespace nClassificacao
{
// For "2.1.01" the first character gives group 2, hence the mask at index 1. An empty
// classification counts as group 1. The range test also covers a list with fewer than nine masks.
QString MascaraDoGrupo(const QStringList &mascaras, const QString &classificacao)
{
    const QString c = classificacao.trimmed();
    int grupo = 1;
    if (!c.isEmpty() && c.at(0).isDigit())
        grupo = c.at(0).digitValue();
    if (grupo < 1 || grupo > mascaras.size())
        return QString();
    return mascaras.at(grupo - 1).trimmed();
}

QStringList LerMascaras(const QString &tabelaEstrutura, TnDMConexao *con)
{
    QStringList campos;
    for (int n = 1; n <= 9; ++n)
        campos << L("MASCGRUPO%1").arg(n);
    // Several fields are asked for at once, so the value comes back as a list in the order of
    // `campos`. Without a row the list is empty and the loop below fills nine empty strings, so
    // the result has nine entries either way.
    const QVariant v = nDMSQLDataSet::PegarValorCampo(tabelaEstrutura, campos.join(L(", ")), QString(), {}, con);
    QStringList out;
    const QVariantList lista = v.toList();
    for (int i = 0; i < 9; ++i)
        out << (i < lista.size() && !nValor::IsNull(lista.at(i)) ? nValor::AsString(lista.at(i)) : QString());
    // The first mask stands for the structure: without it no group has one.
    if (out.first().trimmed().isEmpty())
        for (QString &m : out)
            m.clear();
    return out;
}

// An empty mask is not an error: the trimmed text is returned and no layout is checked.
QString Formatar(const QStringList &mascaras, const QString &classificacao)
{
    const QString mascara = MascaraDoGrupo(mascaras, classificacao);
    if (mascara.isEmpty())
        return classificacao.trimmed();
    return Nutil::FormatarClassificacao(mascara, classificacao);
}
// A null field is left untouched. Otherwise the field is written only when the layout changes its
// text.
void FormatarCampo(TnField &campo, const QStringList &mascaras, bool recusar)
{
    if (campo.IsNull())
        return;
    try {
        const QString formatada = Formatar(mascaras, campo.AsString());
        if (formatada != campo.AsString())
            campo.SetAsString(formatada);
    } catch (const EnField &) {
        // An EnField already names its field, so it passes on unchanged, whatever `recusar` says;
        // the handler below would swallow it or wrap it again.
        throw;
    } catch (const EnException &e) {
        if (recusar)
            throw EnField(campo.FieldName(), e.Message());
    }
}
} // namespace nClassificacao

namespace Zrsfuncoes_u
{
TnMsgClassification ConfigurarMsgClassification()
{
    TnMsgClassification m;
    m.MsgTituloExistente = L("Conta existente!");
    m.MsgFaltaTituloNivelAnterior = L("Falta a conta título do nível anterior.");
    m.MsgCom1NivelDevemSerTitulo = L("Contas c/ 1 nível devem ser Título!");
    m.MsgFaltaTitulo = L("Falta conta título!");
    m.MsgNaoEncontrada = L("Conta não encontrada!");
    m.MsgAnaliticaSinteticaIgual = L("Classificação já existe para conta título!");
    m.MsgComSubordinadasNoPlano = L("Conta com subordinadas no plano!");
    return m;
}
} // namespace Zrsfuncoes_u

// The "." before the wildcard keeps siblings out: for "1.1" it finds "1.1.01" but not "1.10". The
// row itself does not match either.
bool TnClassification::TemSubordinadas(const QString &classificacao) const
{
    // Classifications hold digits and "." only, neither of which is a LIKE wildcard.
    return nDMSQLDataSet::PegarTemRegistro(Tabela, CampoClassificacao + L(" like ?"),
                                           {QString(classificacao.trimmed() + L(".%"))}, Conexao);
}

// Two checks in order: the classification must be free, then its parent must exist and be
// synthetic. `tipo` is 0 or 1 while the table holds 1 or 2, so values read back are compared with
// 1 for synthetic. For "1.1.01" the parent looked up is "1.1".
void TnClassification::CheckArvore(const QString &classificacao, int tipo, const QVariant *chaveExcluida) const
{
    const QString c = classificacao.trimmed();
    QString cond = CampoClassificacao + L(" = ?");
    QVariantList params{c};
    // On an update the row being changed is left out, or it would clash with its own stored
    // classification.
    if (chaveExcluida) {
        cond += L(" and ") + CampoChave + L(" <> ?");
        params << *chaveExcluida;
    }
    const QVariant existente = nDMSQLDataSet::PegarValorCampo(Tabela, CampoTipo, cond, params, Conexao);
    if (!nValor::IsNull(existente))
        throw EnException(nValor::AsInteger(existente, CampoTipo) == 1 ? Mensagens.MsgAnaliticaSinteticaIgual
                                                                       : Mensagens.MsgTituloExistente);
    const QString pai = Nmobsfuncoes_u::TiraNivel(c);
    if (pai.isEmpty()) {
        if (tipo != 0 && !PrimeiroNivelAnalitico)
            throw EnException(Mensagens.MsgCom1NivelDevemSerTitulo);
        return;
    }
    const QVariant tipoPai =
        nDMSQLDataSet::PegarValorCampo(Tabela, CampoTipo, CampoClassificacao + L(" = ?"), {pai}, Conexao);
    if (nValor::IsNull(tipoPai))
        throw EnException(Mensagens.MsgFaltaTituloNivelAnterior);
    if (nValor::AsInteger(tipoPai, CampoTipo) != 1)
        throw EnException(Mensagens.MsgFaltaTitulo);
}

void TnClassification::CheckInsert(const QString &classificacao, int tipo, const QVariant &) const
{
    CheckArvore(classificacao, tipo, nullptr);
}

// The stored row is read first, because the subordinates hang from the old classification, not the
// new one. With "1.1.01" in the table, "1.1" can be neither renumbered to "1.2" nor made analytic;
// other changes to it go on to the tree checks.
void TnClassification::CheckUpdate(const QString &classificacao, int tipo, const QVariant &chave) const
{
    const QVariant antigo = nDMSQLDataSet::PegarValorCampo(Tabela, CampoClassificacao + L(", ") + CampoTipo,
                                                           CampoChave + L(" = ?"), {chave}, Conexao);
    if (nValor::IsNull(antigo))
        throw EnException(Mensagens.MsgNaoEncontrada);
    const QVariantList a = antigo.toList();
    const QString classifAntiga = nValor::AsString(a.value(0)).trimmed();
    // Brings the stored 1 or 2 to the 0 or 1 of `tipo`, so that both can be compared.
    const int tipoAntigo = nValor::AsInteger(a.value(1), CampoTipo) - 1;
    // A node with subordinates keeps its place and stays a node.
    if ((classifAntiga != classificacao.trimmed() || (tipoAntigo == 0 && tipo != 0)) && TemSubordinadas(classifAntiga))
        throw EnException(Mensagens.MsgComSubordinadasNoPlano);
    CheckArvore(classificacao, tipo, &chave);
}

void TnClassification::CheckDelete(const QVariant &chave) const
{
    const QVariant classif =
        nDMSQLDataSet::PegarValorCampo(Tabela, CampoClassificacao, CampoChave + L(" = ?"), {chave}, Conexao);
    if (nValor::IsNull(classif))
        return; // never stored: nothing to keep below it
    if (TemSubordinadas(nValor::AsString(classif)))
        throw EnException(Mensagens.MsgComSubordinadasNoPlano);
}

namespace Nfprfuncoes_u
{
bool VerificarContasCentros(const QString &classificacao, TnDMConexao *con)
{
    const QString c = classificacao.trimmed();
    if (c.isEmpty())
        return false;
    return nDMSQLDataSet::PegarTemRegistro(L("FPRCONTARATEIOAUTOR R join FPRCONTA A on A.CODIGOCONTA = R.CODIGOCONTA"),
                                           L("(A.CLASSIFCONTA = ? or ? like A.CLASSIFCONTA || '.%')"), {c, c}, con);
}
} // namespace Nfprfuncoes_u

// Takes the kind as stored and subtracts 1 for the checks. A refusal is turned into an EnField on
// the classification, so the caller learns which field it concerns.
void TnClassification::ChecarGravacao(bool inserindo, const QString &classificacao, int tipoGravado,
                                      const QVariant &chave) const
{
    try {
        if (inserindo)
            CheckInsert(classificacao, tipoGravado - 1, chave);
        else
            CheckUpdate(classificacao, tipoGravado - 1, chave);
    } catch (const EnField &) {
        throw;
    } catch (const EnException &e) {
        throw EnField(CampoClassificacao, e.Message());
    }
}

void TnClassification::ChecarExclusao(const QVariant &chave) const
{
    try {
        CheckDelete(chave);
    } catch (const EnException &e) {
        throw EnField(CampoClassificacao, e.Message());
    }
}

void TnClassification::ChecarUnica(const QVariant &classificacao) const
{
    // The row being written is already in the table at this point and counts as one, so only a
    // count above 1 means that another row holds the classification.
    if (nDMSQLDataSet::PegarQtdRegistro(Tabela, QString(), CampoClassificacao + L(" = ?"), {classificacao}, Conexao) >
        1)
        throw EnField(CampoClassificacao, Mensagens.MsgTituloExistente);
}
