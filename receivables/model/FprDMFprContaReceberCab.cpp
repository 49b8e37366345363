// Receivables: headers, their instalments, guarantors and browses.
#include "receivables/model/FprDMFprContaReceberCab.h"
#include "framework/finance/ListaCds.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/BoletoFinanceiro.h"
#include "framework/finance/CabecalhoTitulos.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/ProcurarConta.h"
#include "framework/finance/TitulosPagar.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "receivables/model/FprNotaPromissoria.h"

namespace
{

const QString kCaption = L("Contas a Receber");

const nFprCabecalhoTitulos::TnColunas kColunas = {.Codigo = L("CODIGORECEBERCAB"),
                                                  .Valor = L("VALORRECCAB"),
                                                  .Emissao = L("DATALANCAMENTORECCAB"),
                                                  .Vencimento = L("DATAVENCTORECCAB"),
                                                  .Origem = L("ORIGEMREC")};

int Inteiro(const QVariant &v, const QString &campo)
{
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, campo);
}

using nFprCabecalhoTitulos::CampoDeEscritorio;
using nFprCabecalhoTitulos::TipoConta;

void CampoDeCliente(TnRecursoDM &r)
{
    nFprCabecalhoTitulos::CampoDePessoa(r, L("Cliente"));
}

void CampoDeConta(TnRecursoDM &r)
{
    nFprCabecalhoTitulos::CampoDeConta(r, L("Plano Receita"));
}

// A document shown in the program's viewer; without one (no desktop) the person is told.
void Mostrar(const TnDocumentoRelatorio &doc, const QVariantMap &parametros, const QString &relatorio)
{
    if (!TnRelatorios::Instance().Mostrar(doc, parametros, relatorio))
        Ndialogs::nShowMessage(
            L("Não há visualizador de relatórios nesta sessão para exibir \"%1\".").arg(doc.Titulo()));
}

const QStringList kTiposDocumento = {L("Duplicata=1"), L("Cheque=2"), L("Promissória=3"), L("Recibo=4"),
                                     L("Outros=99")};
const QStringList kTiposVencimento = {L("Data Fixa=0"), L("Dia Variável=1"), L("A Vista=2")};
const QStringList kSituacoes = {L("Aberto Locação=0"), L("Aberto=1"),    L("Parcial=2"),
                                L("Quitado=3"),        L("Negociado=4"), L("Cancelado=5")};

} // namespace

// ---------------------------------------------------------------- header

TnRecursoDM TnFprDMFprContaReceberCab::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTARECEBERCAB");
    r.Caption = kCaption;
    r.CadCons = L("TnFprDCFprContaReceberCab");
    r.DefAdic.Ordem = L("CODIGOESCRIT;CODIGORECEBERCAB");
    r.DefAdic.VerificaSelecao = L("CODIGOESCRIT");
    r.Menu({51}, L("02 Movimentos"), kCaption, 35);
    r.DefAdic.Menus.last().imagem = 186;
    CampoDeEscritorio(r);
    r.Campo(L("CODIGORECEBERCAB")).Label(L("Código")).Requerido().AutoIncrementar().Dicionario(L("CODIGORECEBERCAB"));
    CampoDeCliente(r);
    r.Campo(L("DATALANCAMENTORECCAB")).Label(L("Data Emissão")).Requerido().Separador(L("Cabeçalho"));
    r.Campo(L("DATAENTRADARECCAB")).Label(L("Data Entrada"));
    r.Campo(L("NUMERONF")).Label(L("Nr NF"));
    r.Campo(L("SERIENF")).Label(L("Série"));
    r.Campo(L("ESPECIENF")).Label(L("Espécie"));
    r.Campo(L("CHAVENFECAB")).Label(L("Chave NF-e"));
    r.Campo(L("TIPODOCCAB")).Label(L("Tipo Documento")).Dicionario(L("TIPODOCCAB")).Combo(kTiposDocumento);
    r.Campo(L("DESCRTIPODOCCAB")).Label(L("Documento"));
    r.Campo(L("CODIGOEMPRESACFGBOLETO"))
        .Label(L("Configuração Boleto"))
        .Dicionario(L("CODIGOEMPRESACFGBOLETO"))
        .Lookup(L("TMobDCEmpresaCfgBoleto"), L("CODIGOESCRIT;CODIGOEMPRESACFGBOLETO"), L("DESCRCFGBOLETO"))
        .Definicao.LinkKeyFields = L("CODIGOESCRIT;CODIGOEMPRESACFGBOLETO");
    CampoDeConta(r);
    // Typed by code, classification, description or the CPF/CNPJ of the account's person.
    r.Campo(L("CODIGOCONTA")).Definicao.DigitacaoLivre = true;
    r.Campo(L("CODIGOCONTA")).Definicao.MaxLength = 100;
    r.Campo(L("HISTORICOCAIXACAB")).Label(L("Observação"));
    r.Campo(L("ORIGEMREC")).Label(L("Origem")).Oculto();
    r.Campo(L("TIPOVENCTOCAB"))
        .Label(L("Tipo Vencimento"))
        .Requerido()
        .Combo(kTiposVencimento)
        .Separador(L("Parcelamento"));
    r.Campo(L("DIASVENCTOCAB")).Label(L("Prazo entre parcelas (Em dias)"));
    r.Campo(L("PARCELASCAB")).Label(L("Parcelas")).Requerido();
    r.Campo(L("DATAVENCTORECCAB")).Label(L("Primeiro Vencimento")).Requerido();
    r.Campo(L("VALORRECCAB")).Label(L("Valor Total")).Requerido().Dicionario(L("DICVALOR"));
    return r;
}

void TnFprDMFprContaReceberCab::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    form.AdicionarBotao({.Nome = L("Gerar Parcelamento"),
                         .Caption = L("Gerar Parcelamento"),
                         .Hint = L("Gera as parcelas da conta a receber ao gravar"),
                         .Atalho = L("F6"),
                         .OnClick = [this] { GerarParcelamento(); }});
    form.AdicionarBotao({.Nome = L("Imprimir Boletos/Promissórias"),
                         .Caption = L("Imprimir Boletos/Promissórias"),
                         .Hint = L("Imprime os boletos das parcelas em aberto, ou as notas promissórias"),
                         .Atalho = L("Ctrl+Shift+B"),
                         .OnClick = [this] { ImprimirBoletos(); }});
    form.AdicionarBotao({.Nome = L("Integração Contábil"),
                         .Caption = L("Integração Contábil"),
                         .Hint = L("Mostra os lançamentos contábeis da conta a receber"),
                         .Atalho = L("Ctrl+I"),
                         .OnClick = [this] { AbrirIntegracaoContabil(); }});
    const int paginas = CriarPageControl();
    CriarDetalhe(L("TnFprDMFprContaReceber"), L("CODIGOESCRIT;CODIGORECEBERCAB"), L("Parcelamento"), paginas);
    CriarDetalhe(L("TnFprDMFPRContaReceberBaixa"), L("CODIGOESCRIT;CODIGORECEBERCAB"), L("Recebimentos"), paginas);
    CriarDetalhe(L("TnFprDMFPRCONTARECEBERFIADOR"), L("CODIGOESCRIT;CODIGORECEBERCAB"), L("Fiador"), paginas);
}

// The plan can be generated while the header is new or has no instalments left.
bool TnFprDMFprContaReceberCab::PodeGerarParcelas() const
{
    return nFprCabecalhoTitulos::PodeGerarParcelas(*nClientDataSet());
}

bool TnFprDMFprContaReceberCab::TemBaixaOuTransacao() const
{
    if (nClientDataSet()->State() == dsInsert || Campo(L("CODIGORECEBERCAB"))->IsNull())
        return false;
    const int escrit = Campo(L("CODIGOESCRIT"))->AsInteger();
    const int cab = Campo(L("CODIGORECEBERCAB"))->AsInteger();
    return nFprContaReceber::TemRecebimento(Conexao(), escrit, cab) ||
           nFprContaReceber::TemTransacao(Conexao(), escrit, cab);
}

void TnFprDMFprContaReceberCab::RegrasHabilitacao()
{
    if (!Form() || !nClientDataSet()->Active())
        return;
    const bool inserindo = nClientDataSet()->State() == dsInsert;
    EdEnabledField(L("CODIGOPESSOAFIN"), inserindo);
    EdEnabledField(L("DATALANCAMENTORECCAB"), inserindo);
    const bool plano = PodeGerarParcelas();
    for (const char *c : {"DATAVENCTORECCAB", "TIPOVENCTOCAB", "DIASVENCTOCAB", "PARCELASCAB", "VALORRECCAB"})
        EdEnabledField(L(c), plano);
    const bool movimentado = TemBaixaOuTransacao();
    const int tipoDoc = Campo(L("TIPODOCCAB"))->AsInteger();
    EdEnabledField(L("CODIGOEMPRESACFGBOLETO"), !movimentado && tipoDoc != 3);
    EdEnabledField(L("CODIGOCONTA"), !movimentado);
    EdEnabledField(L("DESCRTIPODOCCAB"), tipoDoc == 99);
    const bool diaVariavel = !Campo(L("TIPOVENCTOCAB"))->IsNull() &&
                             Campo(L("TIPOVENCTOCAB"))->AsInteger() == nFprParcelamento::VenctoDiaVariavel;
    EdEnabledField(L("DIASVENCTOCAB"), plano && diaVariavel);
    EdRequiredField(L("DIASVENCTOCAB"), diaVariavel);
}

void TnFprDMFprContaReceberCab::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // A promissory note has no boleto.
    if (sender && sender->FieldName().compare(L("TIPODOCCAB"), Qt::CaseInsensitive) == 0 &&
        nClientDataSet()->State() != dsBrowse && sender->AsInteger() == 3 &&
        !Campo(L("CODIGOEMPRESACFGBOLETO"))->IsNull())
        Campo(L("CODIGOEMPRESACFGBOLETO"))->Clear();
    RegrasHabilitacao();
}

bool TnFprDMFprContaReceberCab::DigitarTexto(TnField *field, const QString &texto)
{
    if (!field || field->FieldName().compare(L("CODIGOCONTA"), Qt::CaseInsensitive) != 0)
        return TnDMClientDataSet::DigitarTexto(field, texto);
    const int conta = nFprConta::ContaDigitada(texto, Campo(L("CODIGOESCRIT"))->AsInteger(), &Conexao());
    if (conta == 0)
        field->Clear();
    else
        field->SetAsInteger(conta);
    return true;
}

void TnFprDMFprContaReceberCab::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    Campo(L("ORIGEMREC"))->SetAsInteger(1);
    const int escrit = nFprEscritorioAtivo();
    if (escrit > 0 && Campo(L("CODIGOESCRIT"))->IsNull())
        Campo(L("CODIGOESCRIT"))->SetAsInteger(escrit);
}

void TnFprDMFprContaReceberCab::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    if (Campo(L("PARCELASCAB"))->AsInteger() < 1)
        throw EnField(L("PARCELASCAB"), TFprMensagens::NumeroDeParcelasMaiorQueZero());
    if (!Campo(L("TIPOVENCTOCAB"))->IsNull() &&
        Campo(L("TIPOVENCTOCAB"))->AsInteger() == nFprParcelamento::VenctoDiaVariavel &&
        Campo(L("DIASVENCTOCAB"))->AsInteger() < 1)
        throw EnField(L("DIASVENCTOCAB"), TFprMensagens::PrazoEntreParcelasMaiorQueZero());
    if (Campo(L("VALORRECCAB"))->AsDecimal() <= Decimal())
        throw EnField(L("VALORRECCAB"), TFprMensagens::ZeroNegativoTitulo());
    const int tipoConta = TipoConta(Conexao(), Campo(L("CODIGOCONTA"))->Value());
    if (tipoConta == 0)
        throw EnField(L("CODIGOCONTA"), TFprMensagens::ContaNaoLocalizada());
    if (tipoConta == 1)
        throw EnField(L("CODIGOCONTA"), TFprMensagens::TipoContaSintetica());
}

bool TnFprDMFprContaReceberCab::GerarParcelamento()
{
    if (!AbrirEditorParcelas())
        return false;
    nFprCabecalhoTitulos::GravarComPlano(*nClientDataSet(), FPlano);
    return true;
}

bool TnFprDMFprContaReceberCab::AbrirEditorParcelas()
{
    if (!PodeGerarParcelas() || nClientDataSet()->State() == dsBrowse)
        return false;
    if (!Campo(L("DATALANCAMENTORECCAB"))->IsNull() && !Campo(L("DATAVENCTORECCAB"))->IsNull() &&
        Campo(L("DATALANCAMENTORECCAB"))->AsDate() > Campo(L("DATAVENCTORECCAB"))->AsDate())
        throw EnField(L("DATALANCAMENTORECCAB"),
                      L("A data do primeiro vencimento não pode ser menor que a data de emissão!"));
    nFprCabecalhoTitulos::ConferirPlano(*nClientDataSet(), kColunas);
    return nFprCabecalhoTitulos::EditarParcelas(*nClientDataSet(), kColunas, nFprParcelamento::TnListaTitulos::Receber,
                                                FPlano);
}

// In the window a new plan goes through the instalment editor before anything is written; a cancelled editor
// leaves the record in edit. Without a window (an import, a process) the total is split evenly.
void TnFprDMFprContaReceberCab::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    FImprimirBoleto = nClientDataSet()->State() == dsInsert;
    if (!Interativo() || Importacao() || !FPlano.isEmpty() || !PodeGerarParcelas() ||
        Campo(L("PARCELASCAB"))->AsInteger() < 1 ||
        Campo(L("TIPOVENCTOCAB"))->AsInteger() == nFprParcelamento::VenctoAVista)
        return;
    if (!AbrirEditorParcelas())
        Abort();
}

void TnFprDMFprContaReceberCab::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    nFprNotificarTitulosListaCds(0, 1);
}

void TnFprDMFprContaReceberCab::nClientDataSetAfterPost()
{
    try {
        TnDMClientDataSet::nClientDataSetAfterPost();
    } catch (...) {
        FPlano.clear();
        throw;
    }
    FPlano.clear();
    nFprNotificarTitulosListaCds(Campo(L("CODIGOESCRIT"))->IsNull() ? 0 : Campo(L("CODIGOESCRIT"))->AsInteger(), 1);
    // The instalment and settlement pages show what the write made.
    for (const char *classe : {"TnFprDMFprContaReceber", "TnFprDMFPRContaReceberBaixa"})
        AtualizarDM(L(classe));
    RegrasHabilitacao();
    const QString aviso = std::exchange(FAvisoContabil, QString());
    if (!aviso.isEmpty() && Interativo() && !Importacao())
        Ndialogs::nMessageDlg(L("A conta a receber foi gravada sem lançamentos contábeis:\n") + aviso, mtWarning);
    const bool imprimir = std::exchange(FImprimirBoleto, false);
    if (imprimir && Interativo() && !Importacao() &&
        (Campo(L("CODIGOEMPRESACFGBOLETO"))->AsInteger() > 0 || Campo(L("TIPODOCCAB"))->AsInteger() == 3) &&
        Ndialogs::nMessageDlg(L("Deseja imprimir os boletos/promissórias?"), mtConfirmation, {L("Sim"), L("Não")}) == 0)
        ImprimirBoletos();
}

// A delete takes its instalments and guarantors along, unless one was received or moved by a transaction.
void TnFprDMFprContaReceberCab::nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                   TnDelta &delta, TnUpdateKind kind, bool &applied)
{
    TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(sender, source, delta, kind, applied);
    if (kind != ukDelete)
        return;
    const int escrit = Inteiro(PegarValorDelta(delta, L("CODIGOESCRIT")), L("CODIGOESCRIT"));
    const int cab = Inteiro(PegarValorDelta(delta, L("CODIGORECEBERCAB")), L("CODIGORECEBERCAB"));
    if (nFprContaReceber::TemRecebimento(Conexao(), escrit, cab) ||
        nFprContaReceber::TemTransacao(Conexao(), escrit, cab))
        throw EnException(TFprMensagens::TitulosComPagamento());
    RemoverNotasPromissorias(escrit, cab);
    nFprBoleto::RemoverBoletosReceber(Conexao(), escrit, cab);
    // Its accounting entries go with it: entries of a receivable that no longer exists would stay in the books.
    const QString chaves =
        L("select FPRCHAVELCTOCTB from FPRCONTARECEBERCABCTB where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?");
    for (const char *tabela : {"FPRLCTOGER", "FPRLCTOCTB"})
        Conexao().ExecuteDirect(
            L("delete from %1 where CODIGOESCRIT = ? and FPRCHAVELCTOCTB in (%2)").arg(L(tabela), chaves),
            {escrit, escrit, cab});
    Conexao().ExecuteDirect(L("delete from FPRCONTARECEBERCABCTB where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
                            {escrit, cab});
    for (const char *tabela : {"FPRCONTARECEBER", "FPRCONTARECEBERFIADOR"})
        Conexao().ExecuteDirect(L("delete from %1 where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?").arg(L(tabela)),
                                {escrit, cab});
}

void TnFprDMFprContaReceberCab::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                  TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    if (kind == ukDelete)
        return;
    const int escrit = Inteiro(PegarValorDelta(delta, L("CODIGOESCRIT")), L("CODIGOESCRIT"));
    const int cab = Inteiro(PegarValorDelta(delta, L("CODIGORECEBERCAB")), L("CODIGORECEBERCAB"));
    const bool semParcelas = !nDMSQLDataSet::PegarTemRegistro(
        L("FPRCONTARECEBER"), L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"), {escrit, cab}, &Conexao());
    const bool promissoria = Inteiro(PegarValorDelta(delta, L("TIPODOCCAB")), L("TIPODOCCAB")) == 3;
    const int configuracao = Inteiro(PegarValorDelta(delta, L("CODIGOEMPRESACFGBOLETO")), L("CODIGOEMPRESACFGBOLETO"));
    if (semParcelas) {
        GerarParcelas(delta);
        if (configuracao > 0 && !promissoria)
            nFprBoleto::GerarBoletosReceber(Conexao(), escrit, cab, configuracao);
        if (promissoria)
            CriarNotasPromissorias(escrit, cab);
        if (kind == ukInsert)
            GerarContabilizacao(delta);
        return;
    }
    if (kind != ukModify)
        return;
    const TnDeltaField &cfg = delta.FieldByName(L("CODIGOEMPRESACFGBOLETO"));
    if (cfg.Changed())
        FImprimirBoleto =
            AplicarConfiguracaoBoleto(escrit, cab, cfg.OldValue(), PegarValorDelta(delta, L("CODIGOEMPRESACFGBOLETO")));
    if (delta.FieldByName(L("CODIGOCONTA")).Changed())
        // Every instalment follows the header's revenue account.
        Conexao().ExecuteDirect(
            L("update FPRCONTARECEBER set CODIGOCONTA = ? where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
            {PegarValorDelta(delta, L("CODIGOCONTA")), escrit, cab});
    // A promissory note comes and goes with its document type.
    const TnDeltaField &tipo = delta.FieldByName(L("TIPODOCCAB"));
    if (tipo.Changed()) {
        const bool antes = !nValor::IsNull(tipo.OldValue()) && nValor::AsInteger(tipo.OldValue(), L("TIPODOCCAB")) == 3;
        if (antes && !promissoria) {
            RemoverNotasPromissorias(escrit, cab);
            FImprimirBoleto = false;
        } else if (!antes && promissoria) {
            CriarNotasPromissorias(escrit, cab);
            FImprimirBoleto = true;
        }
    }
}

// The entries of a new receivable, written with it. A receivable the accounting rules cannot account is still
// written; the person is told why after the save.
void TnFprDMFprContaReceberCab::GerarContabilizacao(const TnDelta &delta)
{
    if (!TnModuloContabilDocumento::Disponivel())
        return;
    FAvisoContabil = ModuloContabil().Gerar(nFprCabecalhoTitulos::ValoresContabeis(
        [&delta](const QString &coluna) { return PegarValorDelta(delta, coluna); }, kColunas));
}

// An empty configuration takes the boletos away; a first one creates them; another one rebuilds them.
bool TnFprDMFprContaReceberCab::AplicarConfiguracaoBoleto(int escrit, int cab, const QVariant &antes,
                                                          const QVariant &depois)
{
    const int nova = Inteiro(depois, L("CODIGOEMPRESACFGBOLETO"));
    if (nova <= 0) {
        nFprBoleto::RemoverBoletosReceber(Conexao(), escrit, cab);
        return false;
    }
    if (Inteiro(antes, L("CODIGOEMPRESACFGBOLETO")) <= 0)
        nFprBoleto::RemoverBoletosReceber(Conexao(), escrit, cab);
    nFprBoleto::GerarBoletosReceber(Conexao(), escrit, cab, nova);
    return true;
}

// The instalments of the plan, written inside the header's own apply: a header is never stored with a count its
// instalments do not have.
void TnFprDMFprContaReceberCab::GerarParcelas(const TnDelta &delta)
{
    nFprCabecalhoTitulos::GravarParcelas(Conexao(), delta, kColunas, FPlano, &nFprContaReceber::GravarParcelas);
}

void TnFprDMFprContaReceberCab::CriarNotasPromissorias(int escrit, int cab)
{
    auto parcelas = Nutildb::AbrirSQL(L("select CODIGORECEBER, VALORREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, "
                                        "PARCELAREC, CODIGOPESSOAFIN from FPRCONTARECEBER where CODIGOESCRIT = ? and "
                                        "CODIGORECEBERCAB = ? and CODIGONOTAPROMISSORIA is null order by PARCELAREC"),
                                      {escrit, cab}, &Conexao());
    for (parcelas->First(); !parcelas->Eof(); parcelas->Next()) {
        const qint64 nota = nDMSQLDataSet::nProximoCodigoSeguro(
            L("NOTAPROMISSORIA"), L("CODIGONOTAPROMISSORIA"), L("CODIGOESCRIT = ?"), {escrit},
            [&](qint64 codigo) {
                Conexao().ExecuteDirect(
                    L("insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, VALORPROMISSORIA, "
                      "DATAEMISSAO, DATAVENCIMENTO, NUMERONOTAPROMISSORIA, CODIGOPESSOAFIN) values (?, ?, ?, ?, ?, ?, "
                      "?)"),
                    {escrit, codigo, parcelas->Fields(1)->Value(), parcelas->Fields(2)->Value(),
                     parcelas->Fields(3)->Value(), parcelas->Fields(4)->Value(), parcelas->Fields(5)->Value()});
            },
            {}, &Conexao());
        Conexao().ExecuteDirect(L("update FPRCONTARECEBER set CODIGONOTAPROMISSORIA = ? where CODIGOESCRIT = ? and "
                                  "CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                                {nota, escrit, cab, parcelas->Fields(0)->Value()});
    }
}

void TnFprDMFprContaReceberCab::RemoverNotasPromissorias(int escrit, int cab)
{
    QVariantList notas;
    auto q = Nutildb::AbrirSQL(L("select CODIGONOTAPROMISSORIA from FPRCONTARECEBER where CODIGOESCRIT = ? and "
                                 "CODIGORECEBERCAB = ? and CODIGONOTAPROMISSORIA is not null"),
                               {escrit, cab}, &Conexao());
    for (q->First(); !q->Eof(); q->Next())
        notas << q->Fields(0)->Value();
    Conexao().ExecuteDirect(L("update FPRCONTARECEBER set CODIGONOTAPROMISSORIA = null where CODIGOESCRIT = ? and "
                              "CODIGORECEBERCAB = ?"),
                            {escrit, cab});
    for (const QVariant &nota : notas)
        Conexao().ExecuteDirect(L("delete from NOTAPROMISSORIA where CODIGOESCRIT = ? and CODIGONOTAPROMISSORIA = ?"),
                                {escrit, nota});
}

TnModuloContabilDocumento &TnFprDMFprContaReceberCab::ModuloContabil()
{
    if (!FModuloContabil)
        FModuloContabil = std::make_unique<TnModuloContabilDocumento>(
            kOrigemContaReceberFinanceiro, L("FprContaReceberCab"), L("Chave Conta a Receber"), L("CodigoReceberCab"),
            L("Cliente"));
    return *FModuloContabil;
}

void TnFprDMFprContaReceberCab::AbrirIntegracaoContabil()
{
    nFprCabecalhoTitulos::AbrirIntegracaoContabil(*nClientDataSet(), kColunas, ModuloContabil());
}

void TnFprDMFprContaReceberCab::ImprimirBoletos()
{
    if (!nClientDataSet()->Active() || nClientDataSet()->State() != dsBrowse || Campo(L("CODIGORECEBERCAB"))->IsNull())
        return;
    const int escrit = Campo(L("CODIGOESCRIT"))->AsInteger();
    const int cab = Campo(L("CODIGORECEBERCAB"))->AsInteger();
    const QString entrada = Campo(L("DATAENTRADARECCAB"))->IsNull()
                                ? QString()
                                : Campo(L("DATAENTRADARECCAB"))->AsDate().toString(L("dd/MM/yyyy"));
    if (Campo(L("TIPODOCCAB"))->AsInteger() == 3) {
        const TnDocumentoRelatorio doc = nFprNotaPromissoria::Documento(Conexao(), escrit, cab);
        if (doc.Html().isEmpty())
            return;
        Mostrar(doc,
                {{L("pCODIGOESCRIT"), escrit},
                 {L("pCodigoReceberCab"), cab},
                 {L("pDataVencIni"), entrada},
                 {L("pDataVencFim"), entrada},
                 {L("pTipoPromissoria"), L("1")}},
                L("nVenRRNotaPromissoria"));
        return;
    }
    const int configuracao = Campo(L("CODIGOEMPRESACFGBOLETO"))->AsInteger();
    if (configuracao <= 0)
        return;
    QList<qint64> codigos;
    QStringList lista;
    auto q = Nutildb::AbrirSQL(L("select CODIGOBOLETO from FPRCONTARECEBER where CODIGOESCRIT = ? and "
                                 "CODIGORECEBERCAB = ? and SITUACAOREC = 1 and CODIGOBOLETO is not null order by "
                                 "PARCELAREC, CODIGORECEBER"),
                               {escrit, cab}, &Conexao());
    for (q->First(); !q->Eof(); q->Next()) {
        codigos << q->Fields(0)->AsInt64();
        lista << QString::number(codigos.last());
    }
    if (codigos.isEmpty())
        return;
    Mostrar(nFprBoleto::DocumentoBoletos(Conexao(), escrit, codigos),
            {{L("pCODIGOESCRIT"), escrit},
             {L("pCompetInicial"), entrada},
             {L("pCompetFinal"), entrada},
             {L("pConfiguracaoBoleto"), configuracao},
             {L("pBanco"), L("0")},
             {L("pCodigoBolRecibo"), lista.join(u';')},
             {L("pOrigemLctoCaixa"), L("2")},
             {L("pOrdem"), L("0")}},
            L("nLocRRBoletoGrafico"));
}

KALVO_REGISTER_CLASS(TnFprDMFprContaReceberCab);

// ---------------------------------------------------------------- instalments

TnRecursoDM TnFprDMFprContaReceber::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTARECEBER");
    r.Caption = L("Parcelamento");
    r.TipoForm = ntfCadGrid;
    r.DefAdic.Ordem = L("CODIGOESCRIT;CODIGORECEBERCAB;CODIGORECEBER");
    r.DefAdic.VerificaSelecao = L("CODIGOESCRIT");
    r.Menu({51}, L("02 Movimentos"), L("Parcelamento"), 10);
    r.DefAdic.Menus.last().imagem = 186;
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    CampoDeEscritorio(r);
    r.Campo(L("CODIGOESCRIT")).Oculto();
    r.Campo(L("CODIGORECEBERCAB")).Label(L("Conta a Receber")).Oculto();
    r.Campo(L("CODIGORECEBER")).Label(L("Código Parcela")).Oculto().AutoIncrementar();
    r.Campo(L("PARCELAREC")).Label(L("Parcela"));
    r.Campo(L("DATALANCAMENTOREC")).Label(L("Emissão")).Requerido();
    r.Campo(L("DATAVENCIMENTOREC")).Label(L("Vencimento")).Requerido();
    r.Campo(L("VALORREC")).Label(L("Valor")).Requerido().Dicionario(L("DICVALOR"));
    r.Campo(L("SALDOREC")).Label(L("Saldo")).Requerido().Dicionario(L("DICVALOR"));
    r.Campo(L("SITUACAOREC")).Label(L("Situação")).Requerido().Dicionario(L("SITUACAODOC")).Combo(kSituacoes);
    r.Campo(L("HISTORICOREC")).Label(L("Observação"));
    CampoDeConta(r);
    r.Campo(L("CODIGOCONTA")).Oculto();
    CampoDeCliente(r);
    r.Campo(L("CODIGOPESSOAFIN")).Oculto();
    r.Campo(L("DOCUMENTOREC")).Label(L("Documento")).Oculto();
    r.Campo(L("NOMINALREC")).Label(L("Nominal")).Oculto();
    r.Campo(L("JUROREC")).Label(L("Juros")).Oculto();
    r.Campo(L("MULTAREC")).Label(L("Multa")).Oculto();
    r.Campo(L("DESCONTOREC")).Label(L("Desconto")).Oculto();
    r.Campo(L("TARIFAREC")).Label(L("Tarifa")).Oculto();
    r.Campo(L("ORIGEMREC")).Label(L("Origem")).Oculto();
    r.Campo(L("CODIGOBOLETO")).Label(L("Boleto")).Oculto();
    r.Campo(L("CODIGONOTAPROMISSORIA")).Label(L("Codigo Nota Promissoria")).Oculto();
    return r;
}

void TnFprDMFprContaReceber::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (!Form() || !nClientDataSet()->Active())
        return;
    for (const char *c : {"SALDOREC", "PARCELAREC", "DATALANCAMENTOREC", "SITUACAOREC"})
        EdEnabledField(L(c), false);
    // A negotiated receivable keeps its instalments as the negotiation made them.
    const int cab = Campo(L("CODIGORECEBERCAB"))->AsInteger();
    const bool negociado = cab != 0 && nDMSQLDataSet::PegarTemRegistro(
                                           L("FPRACERTONEGOCIACAO"), L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
                                           {Campo(L("CODIGOESCRIT"))->Value(), cab}, &Conexao());
    const bool aberta = Campo(L("SITUACAOREC"))->IsNull() || Campo(L("SITUACAOREC"))->AsInteger() == 1;
    EdEnabledField(L("DATAVENCIMENTOREC"), aberta && !negociado);
    EdEnabledField(L("VALORREC"), aberta && !negociado);
}

void TnFprDMFprContaReceber::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    nFprCabecalhoTitulos::ConferirParcela(*nClientDataSet(), Conexao(), L("VALORREC"), L("DATALANCAMENTOREC"),
                                          L("DATAVENCIMENTOREC"));
}

// Instalments come only from the header's plan.
void TnFprDMFprContaReceber::nClientDataSetBeforeInsert()
{
    TnDMClientDataSet::nClientDataSetBeforeInsert();
    Abort();
}

void TnFprDMFprContaReceber::nClientDataSetBeforeEdit()
{
    TnDMClientDataSet::nClientDataSetBeforeEdit();
    const int situacao = Campo(L("SITUACAOREC"))->AsInteger();
    if (situacao == 2 || situacao == 3 || situacao == 4)
        throw EnException(
            L("Não é permitido alterar um título que esteja negociado, quitado ou parcialmente quitado!"));
}

void TnFprDMFprContaReceber::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    const TnField *valor = Campo(L("VALORREC"));
    if (nValor::Iguais(valor->OldValue(), valor->Value()))
        return;
    if (nFprContaReceber::TemRecebimento(Conexao(), Campo(L("CODIGOESCRIT"))->AsInteger(),
                                         Campo(L("CODIGORECEBERCAB"))->AsInteger(),
                                         Campo(L("CODIGORECEBER"))->AsInteger()))
        throw EnField(L("VALORREC"), TFprMensagens::NaoPodeTrocarValor());
    Campo(L("SALDOREC"))->SetAsDecimal(valor->AsDecimal());
    Campo(L("NOMINALREC"))->SetAsDecimal(valor->AsDecimal());
}

// An instalment received, even in part, or negotiated stays; the person is told why.
void TnFprDMFprContaReceber::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    FCodigoEscrit = Campo(L("CODIGOESCRIT"))->IsNull() ? 0 : Campo(L("CODIGOESCRIT"))->AsInteger();
    if ((!Campo(L("SITUACAOREC"))->IsNull() && Campo(L("SITUACAOREC"))->AsInteger() != 1) ||
        nFprContaReceber::TemRecebimento(Conexao(), Campo(L("CODIGOESCRIT"))->AsInteger(),
                                         Campo(L("CODIGORECEBERCAB"))->AsInteger(),
                                         Campo(L("CODIGORECEBER"))->AsInteger()))
        throw EnException(L("Não é permitido excluir um título que esteja negociado, quitado ou parcialmente "
                            "quitado!"));
}

void TnFprDMFprContaReceber::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                               TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    const int escrit = Inteiro(PegarValorDelta(delta, L("CODIGOESCRIT")), L("CODIGOESCRIT"));
    if (kind == ukModify && delta.FieldByName(L("DATAVENCIMENTOREC")).Changed()) {
        // The instalment's promissory note follows its due date.
        const QVariant nota = PegarValorDelta(delta, L("CODIGONOTAPROMISSORIA"));
        if (!nValor::IsNull(nota))
            Conexao().ExecuteDirect(
                L("update NOTAPROMISSORIA set DATAVENCIMENTO = ? where CODIGOESCRIT = ? and CODIGONOTAPROMISSORIA = ?"),
                {PegarValorDelta(delta, L("DATAVENCIMENTOREC")), escrit, nota});
    }
    const int cab = Inteiro(PegarValorDelta(delta, L("CODIGORECEBERCAB")), L("CODIGORECEBERCAB"));
    if (kind == ukModify &&
        (delta.FieldByName(L("VALORREC")).Changed() || delta.FieldByName(L("DATAVENCIMENTOREC")).Changed())) {
        // The boleto follows the instalment's value and due date.
        const int configuracao = Inteiro(
            nDMSQLDataSet::PegarValorCampo(L("FPRCONTARECEBERCAB"), L("CODIGOEMPRESACFGBOLETO"),
                                           L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"), {escrit, cab}, &Conexao()),
            L("CODIGOEMPRESACFGBOLETO"));
        if (configuracao > 0)
            nFprBoleto::GerarBoletosReceber(Conexao(), escrit, cab, configuracao,
                                            Inteiro(PegarValorDelta(delta, L("CODIGORECEBER")), L("CODIGORECEBER")));
    }
    if (kind == ukDelete) {
        const QVariant boleto = PegarValorDelta(delta, L("CODIGOBOLETO"));
        if (!nValor::IsNull(boleto))
            nFprBoleto::RemoverBoletos(Conexao(), escrit, {nValor::AsInt64(boleto, L("CODIGOBOLETO"))});
    }
    if (kind == ukModify && !delta.FieldByName(L("VALORREC")).Changed())
        return;
    // The header's count and total follow its instalments, in the same transaction.
    nFprContaReceber::AtualizarCabecalho(Conexao(), escrit, cab);
}

void TnFprDMFprContaReceber::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    FCodigoEscrit = Campo(L("CODIGOESCRIT"))->IsNull() ? 0 : Campo(L("CODIGOESCRIT"))->AsInteger();
    nFprNotificarTitulosListaCds(FCodigoEscrit, 1);
}

void TnFprDMFprContaReceber::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    nFprNotificarTitulosListaCds(FCodigoEscrit, 1);
}

KALVO_REGISTER_CLASS(TnFprDMFprContaReceber);

// ---------------------------------------------------------------- guarantors

TnRecursoDM TnFprDMFPRCONTARECEBERFIADOR::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTARECEBERFIADOR");
    r.Caption = L("Fiador");
    r.TipoForm = ntfCadGrid;
    r.CadCons = L("TnFprDCFPRCONTARECEBERFIADOR");
    r.DefAdic.Ordem = L("CODIGOESCRIT;CODIGORECEBERCAB;CODIGOPESSOAFIN");
    r.Menu({51}, L("02 Faturamento\\"), L("Fiador"), 5);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Requerido().Oculto();
    r.Campo(L("CODIGORECEBERCAB")).Label(L("Conta a Receber")).Requerido().Oculto();
    r.Campo(L("CODIGORECEBERCAB")).Definicao.LinkKeyFields = L("CODIGOESCRIT;CODIGORECEBERCAB");
    r.Campo(L("CODIGOPESSOAFIN"))
        .Label(L("Fiador"))
        .Requerido()
        .Lookup(L("nMobDCPESSOA"), L("CODIGOPESSOAFIN"), L("NOME"));
    r.Campo(L("CODIGOPESSOAFIN")).Definicao.Hint = L("Selecione o código do fiador");
    return r;
}

bool TnFprDMFPRCONTARECEBERFIADOR::EhPromissoria() const
{
    const int escrit = Campo(L("CODIGOESCRIT"))->AsInteger();
    if (escrit < 1)
        return false;
    return Inteiro(nDMSQLDataSet::PegarValorCampo(L("FPRCONTARECEBERCAB"), L("TIPODOCCAB"),
                                                  L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
                                                  {escrit, Campo(L("CODIGORECEBERCAB"))->Value()}, &Conexao()),
                   L("TIPODOCCAB")) == 3;
}

// Guarantors belong to promissory notes only; the person is told why the change is refused.
void TnFprDMFPRCONTARECEBERFIADOR::ValidarPodeAlterarCadastro() const
{
    if (!EhPromissoria())
        throw EnException(L("Fiadores só podem ser informados em contas a receber do tipo promissória."));
}

void TnFprDMFPRCONTARECEBERFIADOR::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    ValidarPodeAlterarCadastro();
}

void TnFprDMFPRCONTARECEBERFIADOR::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    ValidarPodeAlterarCadastro();
    const QVariant escrit = Campo(L("CODIGOESCRIT"))->Value();
    const QVariant cab = Campo(L("CODIGORECEBERCAB"))->Value();
    const QVariant cliente =
        nDMSQLDataSet::PegarValorCampo(L("FPRCONTARECEBERCAB"), L("CODIGOPESSOAFIN"),
                                       L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"), {escrit, cab}, &Conexao());
    if (!nValor::IsNull(cliente) && nValor::Iguais(cliente, Campo(L("CODIGOPESSOAFIN"))->Value()))
        throw EnField(L("CODIGOPESSOAFIN"), L("O cliente da conta a receber não pode ser o seu próprio fiador."));
    if (nClientDataSet()->State() == dsInsert &&
        nDMSQLDataSet::PegarQtdRegistro(L("FPRCONTARECEBERFIADOR"), QString(),
                                        L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"), {escrit, cab}, &Conexao()) >= 2)
        throw EnException(L("Não é permitido informar mais do que dois fiadores."));
}

KALVO_REGISTER_CLASS(TnFprDMFPRCONTARECEBERFIADOR);

// ---------------------------------------------------------------- browses

TnRecursoDM TnFprDCFprContaReceberCab::Recurso()
{
    TnRecursoDM r;
    r.Caption = kCaption;
    r.CadCons = L("TnFprDMFprContaReceberCab");
    r.TipoForm = ntfConGrid;
    r.nLogChanges = false;
    r.CommandText = L("select t_t.CODIGOESCRIT, t_t.CODIGORECEBERCAB, t_t.CODIGOPESSOAFIN, PE.NOME, "
                      "t_t.DATALANCAMENTORECCAB, t_t.DATAENTRADARECCAB, t_t.NUMERONF, t_t.ESPECIENF, t_t.SERIENF, "
                      "t_t.TIPODOCCAB, t_t.PARCELASCAB, t_t.VALORRECCAB, t_t.DATAVENCTORECCAB, t_t.TIPOVENCTOCAB, "
                      "t_t.DIASVENCTOCAB, t_t.CODIGOCONTA from FPRCONTARECEBERCAB t_t left join PESSOAFINANCEIRO PE on "
                      "PE.CODIGOPESSOAFIN = t_t.CODIGOPESSOAFIN order by t_t.CODIGOESCRIT, t_t.CODIGORECEBERCAB");
    r.Indexs = {{kCaption, L("CODIGOESCRIT;CODIGORECEBERCAB")}, {L("Cliente"), L("NOME")}};
    r.Menu({51}, L("01 Cadastros"), kCaption, 10);
    r.DefAdic.Menus.last().imagem = 186;
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório"));
    r.Campo(L("CODIGORECEBERCAB")).Label(L("Código"));
    r.Campo(L("CODIGOPESSOAFIN")).Label(L("Cliente"));
    r.Campo(L("NOME")).Label(L("Nome do Cliente")).Tipagem(TnFieldType::String, 100);
    r.Campo(L("DATALANCAMENTORECCAB")).Label(L("Data Emissão"));
    r.Campo(L("DATAENTRADARECCAB")).Label(L("Data Entrada"));
    r.Campo(L("NUMERONF")).Label(L("Nr NF"));
    r.Campo(L("ESPECIENF")).Label(L("Espécie"));
    r.Campo(L("SERIENF")).Label(L("Série"));
    r.Campo(L("TIPODOCCAB")).Label(L("Tipo Documento")).Combo(kTiposDocumento);
    r.Campo(L("PARCELASCAB")).Label(L("Parcelas"));
    r.Campo(L("VALORRECCAB")).Label(L("Valor Total"));
    r.Campo(L("DATAVENCTORECCAB")).Label(L("Primeiro Vencimento"));
    r.Campo(L("TIPOVENCTOCAB")).Label(L("Tipo Vencimento")).Combo(kTiposVencimento);
    r.Campo(L("DIASVENCTOCAB")).Label(L("Prazo entre parcelas (Em dias)"));
    r.Campo(L("CODIGOCONTA")).Label(L("Plano Receita"));
    return r;
}

KALVO_REGISTER_CLASS(TnFprDCFprContaReceberCab);

TnRecursoDM TnFprDCFPRCONTARECEBERFIADOR::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTARECEBERFIADOR");
    r.Caption = L("Fiador");
    r.CadCons = L("TnFprDMFPRCONTARECEBERFIADOR");
    r.TipoForm = ntfConGrid;
    r.nLogChanges = false;
    r.Indexs = {{L("Fiador"), L("CODIGOESCRIT;CODIGORECEBERCAB;CODIGOPESSOAFIN")}};
    r.Menu({51}, L("02 Faturamento\\Consultas"), L("Fiador"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório"));
    r.Campo(L("CODIGORECEBERCAB")).Label(L("Conta a Receber"));
    r.Campo(L("CODIGOPESSOAFIN")).Label(L("Fiador"));
    return r;
}

KALVO_REGISTER_CLASS(TnFprDCFPRCONTARECEBERFIADOR);
