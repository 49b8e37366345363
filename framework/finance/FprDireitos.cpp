// The financial program's edition and the transaction rights by purpose.
#include "framework/finance/FprDireitos.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Settings.h"
#include "framework/finance/FprMensagens.h"
#include "framework/users/Rights.h"

#include <QStringList>

// Only a blank program setting falls back to the suite's. A filled one that is not a whole number
// does not: it ends as 0, the same result as when both are blank.
int PegarProduto()
{
    // The financial program's own setting, else the suite's edition.
    TnSettings &s = TnSettings::Instance();
    QVariant v = s.Value(QStringLiteral("financeiro/produto"));
    if (v.toString().trimmed().isEmpty())
        v = s.Value(QStringLiteral("suite/produto"));
    bool ok = false;
    const int p = v.toString().trimmed().toInt(&ok);
    return ok ? p : 0;
}

namespace nFprDireitos
{
// The name is put together from two tables, so 2 and 1 give "dirRecebimentoAtualizacao". It is the
// key the right is checked by, hence the spelling without accents, apart from the captions shown
// in the tree. The range test must come before the tables are indexed, as at() requires a valid
// position.
QString NomeDireito(int acao, int finalidade)
{
    static const QStringList kFinalidades = {QStringLiteral("Recebimento"), QStringLiteral("Pagamento"),
                                             QStringLiteral("Movimentacao")};
    static const QStringList kAcoes = {QStringLiteral("Leitura"), QStringLiteral("Inclusao"),
                                       QStringLiteral("Atualizacao"), QStringLiteral("Exclusao")};
    if (acao < 0 || acao > 3 || finalidade < 1 || finalidade > 3)
        return QString();
    return QStringLiteral("dir") + kFinalidades.at(finalidade - 1) + kAcoes.at(acao);
}

QString actDireitoAgendaCompromisso()
{
    return QStringLiteral("dirAgendaCompromissoOutrosUsuarios");
}

// Uses NomeDireito for the names, so what is registered here matches what UsuarioTemDireito later
// asks for. Each purpose starts at its own number and adds the operation: deleting payments is 20
// + 3 = 23. The backslashes separate the levels of the category path.
void AdicionarDireitosTransacao(TnActionList &list)
{
    static const char *const kCategorias[] = {"Recebimento", "Pagamento", "Movimentação"};
    static const char *const kCaptions[] = {"Leitura", "Inclusão", "Atualização", "Exclusão"};
    static const int kPrimeiro[] = {5, 20, 30};
    for (int finalidade = 1; finalidade <= 3; ++finalidade)
        for (int acao = 0; acao <= 3; ++acao) {
            TnAction *a = list.NovaAction();
            a->SetCategory(QStringLiteral("02 Movimentos\\Área de Trabalho\\Transação\\") +
                           QString::fromUtf8(kCategorias[finalidade - 1]));
            a->SetCaption(QString::fromUtf8(kCaptions[acao]));
            a->SetName(NomeDireito(acao, finalidade));
            a->SetIndex(kPrimeiro[finalidade - 1] + acao);
            a->SetTag(TnAction::TagDireito);
        }
}
} // namespace nFprDireitos

// An operation or purpose out of range has no name and counts as a right not held, without the
// rights module being asked.
bool UsuarioTemDireito(int acao, int finalidade)
{
    const QString nome = nFprDireitos::NomeDireito(acao, finalidade);
    return !nome.isEmpty() && nDMDireitoUsuario().TemDireito(nome);
}

// The text is built for out-of-range values too: an unknown operation appears as its number and an
// unknown purpose as "Transação". Operation 1 on purpose 2 reads "Usuário sem direito para incluir
// transações de Pagamento!".
void ValidarUsuarioTemDireito(int acao, int finalidade)
{
    if (UsuarioTemDireito(acao, finalidade))
        return;
    static const char *const kAcoes[] = {"ler", "incluir", "atualizar", "excluir"};
    const QString acaoTexto = acao >= 0 && acao <= 3 ? QString::fromUtf8(kAcoes[acao]) : QString::number(acao);
    throw EnException(QString::fromUtf8("Usuário sem direito para %1 transações de %2!")
                          .arg(acaoTexto, TFprListDescricao::DescricaoFinalidadeAcertoExtenso(finalidade)));
}

// The first value that reads as a number wins, even 0: a "pCodigoEscrit" of "0" returns 0 and
// "gCodigoEscrit" is not consulted. Blank or non-numeric text moves on to the next name.
int nFprEscritorioAtivo()
{
    for (const char *nome : {"pCodigoEscrit", "gCodigoEscrit"}) {
        bool ok = false;
        const int v = nDMDBXDataModel().Values.Text(QString::fromUtf8(nome)).trimmed().toInt(&ok);
        if (ok)
            return v;
    }
    return 0;
}
