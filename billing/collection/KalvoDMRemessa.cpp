// The record set of a collection run and the posting of a return's receipts.
#include "billing/collection/KalvoDMRemessa.h"

#include "framework/contracts/ContaRecebidaRetorno.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Action.h"

#include <QDateTime>
#include <QSet>

namespace
{
const QString kClasseRecebimento = QStringLiteral("TKalvoDMContaRecebidaTransacao");

struct TnCampoRemessa {
    const char *nome;
    TnFieldType tipo;
    int tamanho;
};

// clang-format off
const TnCampoRemessa kCampos[] = {
    {"CodigoBanco", TnFieldType::Integer, 0}, {"TipoInscr", TnFieldType::Integer, 0},
    {"InscrFederal", TnFieldType::String, 18}, {"NumeroAgencia", TnFieldType::Integer, 0},
    {"NumeroConta", TnFieldType::LargeInt, 0}, {"DigitoConta", TnFieldType::String, 2},
    {"NumeroConvenio", TnFieldType::String, 20}, {"DigitoAgencia", TnFieldType::String, 2},
    {"NomeEscrit", TnFieldType::String, 50}, {"CodigoEscrit", TnFieldType::Integer, 0},
    {"ValorCR", TnFieldType::Decimal, 2}, {"NomeBanco", TnFieldType::String, 30},
    {"SeqRegLote", TnFieldType::Integer, 0}, {"NossoNumero", TnFieldType::String, 20},
    {"NumeroDctoCR", TnFieldType::String, 15}, {"DataVctoCR", TnFieldType::Date, 0},
    {"DataEmissaoCR", TnFieldType::Date, 0}, {"TaxaJuroConta", TnFieldType::Decimal, 2},
    {"TaxaMultaConta", TnFieldType::Decimal, 2}, {"TipoInscrCli", TnFieldType::Integer, 0},
    {"InscrFederalCli", TnFieldType::String, 18}, {"RazaoSocialCliente", TnFieldType::String, 50},
    {"LogradCliente", TnFieldType::String, 4}, {"EnderecoCliente", TnFieldType::String, 40},
    {"NumEnderCliente", TnFieldType::Integer, 0}, {"ComplEnderCliente", TnFieldType::String, 20},
    {"BairroEnderCliente", TnFieldType::String, 30}, {"CEPEnderCliente", TnFieldType::String, 20},
    {"NomeMunic", TnFieldType::String, 35}, {"SiglaEstado", TnFieldType::String, 2},
    {"TarifaBancaria", TnFieldType::Decimal, 2}, {"DescontoConta", TnFieldType::Decimal, 2},
    {"CodigoCliente", TnFieldType::Integer, 0}, {"CodigoCaixaConta", TnFieldType::Integer, 0},
    {"NumeroConvenioRem", TnFieldType::String, 20}, {"CodigoCedente", TnFieldType::String, 20},
    {"LogradEscrit", TnFieldType::String, 4}, {"EnderecoEscrit", TnFieldType::String, 40},
    {"NumEnderEscrit", TnFieldType::Integer, 0}, {"ComplEnderEscrit", TnFieldType::String, 20},
    {"BairroEnderEscrit", TnFieldType::String, 30}, {"CepEnderEscrit", TnFieldType::String, 20},
    {"SiglaEstadoEscrit", TnFieldType::String, 2}, {"MunicEscrit", TnFieldType::String, 30},
};
// clang-format on

QVariant Nulo0(const QVariant &v)
{
    return v.isNull() || v.toInt() == 0 ? QVariant() : v;
}

// What a return's line fills (the bank's account, the title found and what was paid) and what its list and report
// read.
const QSet<QString> kCamposRetorno = {
    L("CodigoBanco"),   L("TipoInscr"),      L("NumeroAgencia"),      L("NumeroConta"),   L("DigitoConta"),
    L("DigitoAgencia"), L("NomeEscrit"),     L("CodigoEscrit"),       L("ValorCR"),       L("SeqRegLote"),
    L("NossoNumero"),   L("NumeroDctoCR"),   L("DataEmissaoCR"),      L("TaxaJuroConta"), L("TaxaMultaConta"),
    L("DescontoConta"), L("TarifaBancaria"), L("RazaoSocialCliente"), L("CodigoCliente"), L("CodigoCaixaConta"),
    L("DataVctoCR"),
};

} // namespace

TKalvoDMRemessa::TKalvoDMRemessa() : FDados(std::make_unique<TnClientDataSet>())
{
    CriarCampos(false);
}

void TKalvoDMRemessa::CriarCampos(bool retorno)
{
    FDados->ClearFields(); // the same set: whoever holds it keeps a live one
    for (const TnCampoRemessa &c : kCampos) {
        if (retorno && !kCamposRetorno.contains(L(c.nome)))
            continue;
        if (c.tipo == TnFieldType::Decimal)
            FDados->AddField(L(c.nome), c.tipo, 0, 18, 2);
        else
            FDados->AddField(L(c.nome), c.tipo, c.tamanho);
    }
    FDados->CreateDataSet();
    // The rows are the run's data, not pending changes: a status set on a row is written in place, so a return of
    // many lines keeps one copy of each.
    FDados->SetLogChanges(false);
}

void TKalvoDMRemessa::PrepararRetorno()
{
    if (FDados->IsEmpty())
        CriarCampos(true);
}

TKalvoDMRemessa::~TKalvoDMRemessa() = default;

void TKalvoDMRemessa::SetStatus(int status)
{
    // Rows are read as data (no change log): the status is a value of the run, not a pending change.
    FDados->Edit();
    FDados->FieldByName(L("TipoInscr"))->SetAsInteger(status);
    FDados->Post();
}

void TKalvoDMRemessa::InserirCtRecebida()
{
    FErrosInserirRecebimento.clear();
    TnClientDataSet &ds = *FDados;
    bool algum = false;
    for (ds.First(); !ds.Eof(); ds.Next())
        algum = algum || ds.FieldByName(L("TipoInscr"))->AsInteger() != NaoEncontrado;
    if (!algum)
        return;
    if (!nClasseDisponivel(kClasseRecebimento))
        throw EnException(L("Os recebimentos não podem ser gravados: a classe %1 (recebimentos de contas a receber) "
                            "não está instalada. Nenhum recebimento foi gravado.")
                              .arg(kClasseRecebimento));

    TnDMConexao &con = nDMConexao();
    TnTransacao transacao(con);
    std::unique_ptr<IKalvoContaRecebidaRetorno> receb = CriarDMNovoAs<IKalvoContaRecebidaRetorno>(kClasseRecebimento);
    receb->IniciarRetorno();
    QSet<QString> chaves;
    try {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            if (ds.FieldByName(L("TipoInscr"))->AsInteger() == NaoEncontrado)
                continue;
            const int escrit = ds.FieldByName(L("CodigoEscrit"))->AsInteger();
            const QString dcto = ds.FieldByName(L("NumeroDctoCR"))->AsString();
            // The office's configuration: whether it books receipts in the cash ledger, and the plans it books with.
            const QVariantList cfg =
                nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"),
                                               L("INTEGRARRCTOCAIXA,CODIGOCAIXAPLANORCTOMULTA,CODIGOCAIXAPLANORCTOJURO,"
                                                 "CODIGOCAIXAPLANORCTODCTO,CODIGOCAIXAPLANORCTOTARIFA,"
                                                 "CODIGOSERVICOESCRITTROCO"),
                                               L("CODIGOESCRIT = ?"), {escrit})
                    .toList();
            const QVariant integra = cfg.value(0);
            const bool integrar = !integra.isNull() && integra.toString().trimmed() == L("1");
            const QVariant titulo =
                nDMSQLDataSet::PegarValorCampo(L("CONTARECEBER"), L("STATUSCR,SERIENS,NUMERONS,CODIGOCAIXAPLANO"),
                                               L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {escrit, dcto});
            if (titulo.isNull()) {
                SetStatus(NaoEncontrado);
                continue;
            }
            const QVariantList t = titulo.toList();
            QVariantList planos{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
            QVariant plano;
            if (integrar) {
                planos = cfg.mid(1);
                if (t.at(1).isNull() && t.at(2).isNull()) {
                    plano = t.at(3);
                    if (plano.isNull()) {
                        SetMensagem(L("A Conta Receber com Escritório = %1 e Documento = %2, não possui Plano "
                                      "Despesa/Receita informado!")
                                        .arg(escrit)
                                        .arg(dcto));
                        SetStatus(NaoEncontrado);
                        continue;
                    }
                }
            }
            const int statusCR = t.at(0).isNull() ? -1 : t.at(0).toInt();
            const Decimal valor = ds.FieldByName(L("ValorCR"))->AsDecimal();
            const Decimal tarifa = ds.FieldByName(L("TarifaBancaria"))->AsDecimal();
            // A line posted by an earlier run is told apart from a title settled otherwise.
            const QDate data = ds.FieldByName(L("DataEmissaoCR"))->AsDate();
            // Found by the title's key and compared here: a condition on the date would let the database walk every
            // receipt of that day (all the lines of a return share it), making a large return quadratic.
            bool jaPostado = false;
            const Nutildb::TnSQLResult anteriores = Nutildb::AbrirSQL(
                L("select DATARCTOCR, VALORRCTOCR from CONTARECEBIDA where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                {escrit, dcto});
            for (anteriores->First(); !jaPostado && !anteriores->Eof(); anteriores->Next())
                jaPostado = anteriores->Fields(0)->AsDate() == data && anteriores->Fields(1)->AsDecimal() == valor;
            if (jaPostado) {
                SetStatus(JaPostado);
                continue;
            }
            // A line carrying the bank's fee and nothing received (an entry confirmed with its charge) would be a
            // receipt of 0,00: refused for every office alike, naming the title, whether the office books its
            // receipts as financial transactions or not.
            if (valor.IsZero() && tarifa > Decimal(0)) {
                SetStatus(Recusado);
                const QString texto = L("Documento %1: a linha traz só a tarifa bancária (%2), sem valor recebido; um "
                                        "recebimento de 0,00 não é gravado.")
                                          .arg(dcto, tarifa.ToString(2).replace(u'.', u','));
                if (!FErrosInserirRecebimento.contains(texto))
                    FErrosInserirRecebimento << texto;
                continue;
            }
            if (statusCR != 1) {
                SetStatus(NaoAberto);
                continue;
            }
            TnRecebimentoRetorno r;
            r.CodigoEscrit = escrit;
            r.NumeroDctoCR = dcto;
            r.DataRctoCR = data;
            r.ValorRctoCR = valor;
            r.MultaRctoCR = ds.FieldByName(L("TaxaMultaConta"))->AsDecimal();
            r.JuroRctoCR = ds.FieldByName(L("TaxaJuroConta"))->AsDecimal();
            r.DescontoRctoCR = ds.FieldByName(L("DescontoConta"))->AsDecimal();
            r.ValorTarifa = tarifa;
            r.CodigoCaixaConta = ds.FieldByName(L("CodigoCaixaConta"))->AsInteger();
            r.CodigoUsuario = con.CodigoUsuario();
            r.DataHoraLcto = QDateTime::currentDateTime();
            r.IntegrarTransacao = integrar;
            if (integrar) {
                r.CodigoCaixaPlanoCR = plano;
                r.CodigoCaixaPlanoCRMulta = planos.value(0).isNull() ? QVariant(0) : planos.value(0);
                r.CodigoCaixaPlanoCRJuro = planos.value(1).isNull() ? QVariant(0) : planos.value(1);
                r.CodigoCaixaPlanoCRDcto = planos.value(2).isNull() ? QVariant(0) : planos.value(2);
                r.CodigoCaixaPlanoTarifa = planos.value(3).isNull() ? QVariant(0) : planos.value(3);
                r.CodigoServicoEscritDev = Nulo0(planos.value(4));
            }
            // The sequence is taken inside the transaction, under the receipt's own savepoint; a clash with
            // another user's receipt takes the next one.
            SetStatus(Postado);
            try {
                nDMSQLDataSet::nProximoCodigoSeguro(
                    L("CONTARECEBIDA"), L("SEQCR"), L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {escrit, dcto},
                    [&](qint64 seq) {
                        r.SeqCR = int(seq);
                        const QString chave = QString::number(escrit) + u'|' + dcto + u'|' + QString::number(seq);
                        if (chaves.contains(chave))
                            throw EnException(L("A chave do recebimento já foi usada nesta execução."));
                        receb->Inserir(r);
                        chaves.insert(chave);
                    });
            } catch (const EnException &e) {
                if (con.TransactionFailed())
                    throw;
                SetStatus(Recusado);
                const QString texto = L("Documento %1: %2").arg(dcto, e.Message());
                if (!FErrosInserirRecebimento.contains(texto))
                    FErrosInserirRecebimento << texto;
            }
        }
        receb->FinalizarRetorno();
    } catch (...) {
        try {
            receb->FinalizarRetorno();
        } catch (...) {
        }
        throw;
    }
    transacao.Commit();
}

void TKalvoDMRemessa::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDMRemessa"), L("01 Cadastros\\"), L("Remessa Bancária"), 60);
    a->SetControlaDireito(false);
    a->SetCriarMenu(false);
}

KALVO_REGISTER_CLASS(TKalvoDMRemessa);
