// Classifications of the financial charts (accounts, cost centres): the masks of their structure and the tree
// rules every chart keeps (unique classification, a synthetic parent at the previous level, no subordinates left).
#pragma once

#include <QString>
#include <QStringList>

class TnDMConexao;
class TnField;

namespace Nutilmascara
{
// A group mask of a chart's structure: "9" positions and "." level separators, beginning with "9." (the group
// digit is the first level), no empty level, at most 30 characters.
bool ValidarMascaraPlanoContas(const QString &mascara);
} // namespace Nutilmascara

namespace Nmobsfuncoes_u
{
// The classification without its last level ("1.1.01" -> "1.1"; a first-level one gives "").
QString TiraNivel(const QString &classificacao);
} // namespace Nmobsfuncoes_u

namespace nClassificacao
{
// The mask of the group a classification belongs to, from the nine masks of the structure (index 0 = group 1):
// the first character names the group (a non-digit counts as group 1); empty when the group is 0 or has no mask.
QString MascaraDoGrupo(const QStringList &mascaras, const QString &classificacao);
// The nine masks MASCGRUPO1..9 of the one row of a structure table (empty strings when it has no row).
QStringList LerMascaras(const QString &tabelaEstrutura, TnDMConexao *con = nullptr);
// The classification as stored: laid out under its group's mask (Nutil::FormatarClassificacao), or as typed
// when the structure gives the group no mask. Throws EnException when it does not fit the mask.
QString Formatar(const QStringList &mascaras, const QString &classificacao);
// Lays a classification field's value out under its mask. A value that does not fit is left as typed, or, with
// `recusar`, refused with EnField on the field.
void FormatarCampo(TnField &campo, const QStringList &mascaras, bool recusar);
} // namespace nClassificacao

// The refusals of a chart's tree, in the chart's own words.
struct TnMsgClassification {
    QString MsgTituloExistente;
    QString MsgFaltaTituloNivelAnterior;
    QString MsgCom1NivelDevemSerTitulo;
    QString MsgFaltaTitulo;
    QString MsgNaoEncontrada;
    QString MsgAnaliticaSinteticaIgual;
    QString MsgComSubordinadasNoPlano;
};

namespace Zrsfuncoes_u
{
// The messages the financial charts use.
TnMsgClassification ConfigurarMsgClassification();
} // namespace Zrsfuncoes_u

// Checks a chart's tree in its table before a row is written. Kinds are 0 synthetic, 1 analytic. Every check reads
// the table as it stands on the connection (inside the writer's transaction when one is open), so two users see
// each other's saved rows. Each refusal throws EnException with the configured message.
class TnClassification
{
  public:
    QString Tabela;                      // e.g. "FPRCONTA"
    QString CampoClassificacao;          // e.g. "CLASSIFCONTA"
    QString CampoTipo;                   // e.g. "TIPOCONTA" (stored 1 synthetic, 2 analytic)
    QString CampoChave;                  // e.g. "CODIGOCONTA"
    bool PrimeiroNivel1 = true;          // first-level classifications are the single group digit
    bool PrimeiroNivelAnalitico = false; // a first-level classification may be analytic
    TnMsgClassification Mensagens = Zrsfuncoes_u::ConfigurarMsgClassification();
    TnDMConexao *Conexao = nullptr; // nullptr: nDMConexao()

    void CheckInsert(const QString &classificacao, int tipo, const QVariant &chave) const;
    // `chave` names the row being changed; its stored classification and kind are compared with the new ones.
    void CheckUpdate(const QString &classificacao, int tipo, const QVariant &chave) const;
    void CheckDelete(const QVariant &chave) const;
    // Whether a row lies below the classification.
    bool TemSubordinadas(const QString &classificacao) const;

    // What a chart's entity runs around its writes; each refusal is an EnField on the classification field.
    // Before posting: the tree checks of an insert or of an update (kinds stored 1 synthetic, 2 analytic).
    void ChecarGravacao(bool inserindo, const QString &classificacao, int tipoGravado, const QVariant &chave) const;
    // Before deleting: a row with subordinates stays.
    void ChecarExclusao(const QVariant &chave) const;
    // Inside the write: the classification is held by one row only (another user may have saved it meanwhile).
    void ChecarUnica(const QVariant &classificacao) const;

  private:
    void CheckArvore(const QString &classificacao, int tipo, const QVariant *chaveExcluida) const;
};

namespace Nfprfuncoes_u
{
// Whether an account of that classification may carry an automatic cost-centre apportionment: it lies below (or is)
// an account of the list of accounts with apportionment (FPRCONTARATEIOAUTOR).
bool VerificarContasCentros(const QString &classificacao, TnDMConexao *con = nullptr);
} // namespace Nfprfuncoes_u
