// The catalogue of the finance data audits: per audit its group, the tables it reads, its statement, the kind of
// record it reports, its message, and the entity (or transaction) that opening a finding shows.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The audit groups (the values of the selection tree); 0 and 5 are the tree's two parents and hold no audit.
enum TnGrupoAuditoriaEnum {
    tgaCadastros,
    tgaCadastrosPessoas,
    tgaCadastrosServicos,
    tgaCadastrosContratos,
    tgaCadastrosContaResultado,
    tgaMovimentos,
    tgaMovimentosContasReceber,
    tgaMovimentosContasPagar,
    tgaMovimentosAreaTrabalho,
    tgaTransDifRateioCC,
};

enum TnTipoAuditoria {
    ttaClienteSemEnderPadrao,
    ttaClienteCRSemPessoa,
    ttaClienteCPSemPessoa,
    ttaClienteNFSemPessoa,
    ttaServicoSemCodMunic,
    ttaServicoSemConta,
    ttaServicoContrato,
    ttaContaResultado,
    ttaContaCRSemTab,
    ttaContaRecebDifDebCred,
    ttaNotaFiscalDifDebCred,
    ttaContaCPSemTabProv,
    ttaContaPagarDifDebCred,
    ttaContaCaixaRecebSemTab,
    ttaContaPagamentoSemTabPag,
    ttaTransDifDebCred,
    ttaContaSemTabMovCred,
    ttaContaSemTabMovDeb,
    ttaTransDifRateioCC,
};

// How opening a finding positions its entity.
enum class TnPosicaoAuditoria {
    Chave,                 // on the key column, Chave as a number
    EscritorioChave,       // on the office and the key column
    EscritorioSerieNumero, // on office, series and number ("number|series" in Chave)
    Nenhuma,               // not positioned
    Transacao,             // the financial transaction CODIGOACERTO = Chave
};

struct TnDefAuditoria {
    TnTipoAuditoria tipo;
    TnGrupoAuditoriaEnum grupo; // the group whose selection runs it
    QStringList tabelas;        // every table its statement reads
    QString sql;                // CHAVE, DESCR, GRUPO, AUD, DOC; :escrit, :ini and :fim in that order of appearance
    QString classe;             // the entity opened
    QString chave;              // its key column
    TnPosicaoAuditoria posicao;
    bool integracaoContabil = false; // the entity's accounting entries are shown as it opens
};

namespace KalvoAuditorias
{
// The audits in the order the process runs them: groups 1, 2, 3, 4, 9, 6, 7, 8, each group's audits in order,
// the cash-sale invoices last in group 8 (they report as group 6, audit 10).
const std::vector<TnDefAuditoria> &Catalogo();
// The caption of a group ("Cadastros - Pessoas" ...).
QString CaptionGrupo(int grupo);
// The kind of record an audit reports ("Pessoa Financeiro" ...).
QString TipoCadastro(int tipo);
// The message of a finding.
QString Mensagem(int tipo, const QString &chave, const QString &descricao, const QString &doc);
} // namespace KalvoAuditorias
