// The bank reconciliation engine: statement files of each kind read into lines (whole or not at all), matched
// against the bank account's open cash entries, saved once, and taken back.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/finance/ConciliacaoBancaria.h"
#include "framework/finance/ExtratoBancario.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"

#include "tests/support/CelulaTeste.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{

QString Dados(const char *arquivo)
{
    // The statement files written for these tests, beside them in the source tree.
    return QDir(QStringLiteral(KALVO_TEST_DATA_DIR "/../../financial/reconciliation/tests/data"))
        .absoluteFilePath(QString::fromUtf8(arquivo));
}

// A money cell as "1234.56".
QString Dinheiro(const QVariant &v)
{
    return nValor::AsDecimal(v, QStringLiteral("valor")).ToString(2);
}

// With KALVO_FOTOS set, the dialog a process opens is drawn at the size it is opened with and saved there.
void FotoDialogo(TnDMPowerParam &d, int largura, int altura, const char *nome)
{
    if (qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        return;
    TnFrmPowerParam frm(d);
    frm.resize(largura, altura);
    // Drawn without being shown: showing it would take the focus from the window under test.
    frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + QLatin1Char('/') + QString::fromUtf8(nome));
}

QString Falhou(int tipo, const QString &caminho)
{
    try {
        Nextrato::LerArquivoExtrato(tipo, caminho);
    } catch (const EnException &e) {
        return e.Message();
    }
    return QString();
}

TEST(ExtratoBancario, EachKindIsReadIntoItsLines)
{
    const struct {
        int tipo;
        const char *arquivo;
        int banco;
        const char *conta;
        QList<QStringList> linhas; // date, signed value, document, description
    } casos[] = {
        {Nextrato::taeOFX,
         "extrato-102.ofx",
         341,
         "56789",
         {{"2026-01-05", "1500.00", "000123", "DEPÓSITO EM CHEQUE"},
          {"2026-01-10", "-341.11", "4455", "PAGTO BOLETO ÁGUA"},
          {"2026-01-31", "-29.90", "", "TARIFA PACOTE SERVIÇOS"}}},
        {Nextrato::taeOFX,
         "extrato-211.ofx",
         341,
         "56789",
         {{"2026-01-05", "1500.00", "000123", "DEPÓSITO EM CHEQUE"},
          {"2026-01-31", "-12.47", "", "JUROS SALDO DEVEDOR"}}},
        {Nextrato::taeOFC,
         "extrato.ofc",
         237,
         "112233",
         {{"2026-01-05", "250.00", "777", "DEPÓSITO"}, {"2026-01-20", "-18.50", "", "TARIFA DOC"}}},
        {Nextrato::taeSicredi240,
         "extrato-sicredi-240.ret",
         748,
         "567891",
         {{"2026-01-05", "1500.00", "000123", "DEPOSITO CHEQUE"},
          {"2026-01-10", "-341.11", "4455", "PAGTO BOLETO AGUA"},
          {"2026-01-31", "-29.90", "", "TARIFA PACOTE SERVICOS"}}},
    };
    for (const auto &c : casos) {
        const Nextrato::TnArquivoExtrato a = Nextrato::LerArquivoExtrato(c.tipo, Dados(c.arquivo));
        EXPECT_EQ(a.Banco, c.banco) << c.arquivo;
        EXPECT_EQ(a.Conta, QString::fromUtf8(c.conta)) << c.arquivo;
        ASSERT_EQ(a.Linhas.size(), c.linhas.size()) << c.arquivo;
        QSet<QString> ids;
        for (int i = 0; i < a.Linhas.size(); ++i) {
            const auto &l = a.Linhas[i];
            const QStringList &e = c.linhas[i];
            EXPECT_EQ(l.Data.toString(Qt::ISODate), e[0]) << c.arquivo << i;
            EXPECT_EQ((l.Valor * Decimal(l.TipoMov)).ToString(2), e[1]) << c.arquivo << i;
            EXPECT_EQ(l.Documento, e[2]) << c.arquivo << i;
            EXPECT_EQ(l.Historico, e[3]) << c.arquivo << i;
            EXPECT_GT(l.Linha, 0) << c.arquivo << i;
            ids.insert(l.Identificador);
        }
        EXPECT_EQ(ids.size(), a.Linhas.size()) << "every line has its own id: " << c.arquivo;
        // Reading again gives the same ids: what a re-import is told by.
        const Nextrato::TnArquivoExtrato b = Nextrato::LerArquivoExtrato(c.tipo, Dados(c.arquivo));
        EXPECT_EQ(b.Linhas.last().Identificador, a.Linhas.last().Identificador);
    }
}

// A file cut short, malformed or of another kind is refused whole, naming the file.
TEST(ExtratoBancario, ABadFileIsRefusedWhole)
{
    QTemporaryDir dir;
    const QString lixo = dir.filePath(QStringLiteral("lixo.ofx"));
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRN><TRNAMT>abc"
                "</BANKMSGSRSV1></OFX>\r\n");
    }
    const struct {
        int tipo;
        QString caminho;
        const char *trecho;
    } casos[] = {
        {Nextrato::taeOFX, Dados("extrato-truncado.ofx"), "termina antes do fim"},
        {Nextrato::taeOFX, Dados("extrato-sicredi-240.ret"), "não é um arquivo OFX"},
        {Nextrato::taeOFC, Dados("extrato-102.ofx"), "não é um arquivo OFC"},
        {Nextrato::taeSicredi240, Dados("extrato-102.ofx"), "linha 1"},
        {Nextrato::taeItau240, Dados("extrato-sicredi-240.ret"), "não do banco 341"},
        {Nextrato::taeSicredi240, Dados("extrato-sicredi-240-sem-trailer.ret"), "sem o trailer"},
        {Nextrato::taeOFX, lixo, "lixo.ofx"},
        {Nextrato::taeOFX, dir.filePath(QStringLiteral("nenhum.ofx")), "não foi possível abrir"},
    };
    for (const auto &c : casos) {
        const QString m = Falhou(c.tipo, c.caminho);
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.trecho))) << c.caminho.toStdString() << " -> " << m.toStdString();
        EXPECT_TRUE(m.contains(QFileInfo(c.caminho).fileName())) << m.toStdString();
    }
}

class DbConciliacaoBancariaTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {{1, "1", 1},
                             {10, "1.1", 2, 4, "Banco conta movimento"},
                             {11, "1.2", 2, 4, "Outro banco"},
                             {20, "4.1", 2, 0, "Tarifas bancárias"},
                             {21, "3.1", 2, 0, "Receitas"}},
                  .Configurados = {}});
        Sql("update FPRCONTA set CODIGOPESSOACONTA = 1, CODIGOCONTABANC = CODIGOCONTA where CODIGOCONTA in (10, 11)");
        Sql("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (1, 341, 1234), (2, 237, 987)");
        Sql("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOAGENCIABANC, NRCONTABANC, "
            "DGCONTABANC) values (1, 10, 1, '56789', '0'), (1, 11, 2, '112233', '4')");
        Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (7, 'Tarifa bancária')");
        Sql("insert into FPRCBEXTRATO (CODIGOEXTRATO, DESCREXTRATO) values (1, 'TARIFA PACOTE')");
        Sql("insert into FPRCBCOMPLEMENTO (CODIGOCOMPLEMENTO, TIPOCONCILIACAO, CODIGOHISTCTB, COMPLHISTCTB, "
            "CODIGOCONTACPART, TIPOCHEQUE) values (1, 2, 7, '[DESBAN] doc [NUMDOC]', 20, '0')");
        Sql("insert into FPRCBCOMPLEMENTOEX (CODIGOCOMPLEMENTO, CODIGOEXTRATO, AVALIARDESCR) values (1, 1, 2)");
        // The month's cash entries of the bank account: the deposit, two payments of the same value (the one
        // whose history names the statement's document is the match) and one outside the date window.
        Lancamento(1, "2026-01-04", 1, "1500.00", "Depósito do cheque 123");
        Lancamento(2, "2026-01-09", -1, "341.11", "Conta de luz");
        Lancamento(3, "2026-01-11", -1, "341.11", "Água, boleto 4455");
        Lancamento(4, "2026-01-20", -1, "29.90", "Assinatura");
    }
    static void Lancamento(int codigo, const char *data, int tipo, const char *valor, const char *historico,
                           const QVariant &conciliado = QVariant())
    {
        Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, "
            "HISTORICOCAIXA, VALORCAIXA, LCTOCONCICAIXA) values (1, ?, ?, ?, 10, 1, ?, ?, ?)",
            {codigo, QDate::fromString(S(data), Qt::ISODate), tipo, S(historico), S(valor), conciliado});
    }
    static std::unique_ptr<TnConciliacaoBancaria> Motor(const char *arquivo, int tipo = Nextrato::taeOFX,
                                                        int conta = 10)
    {
        auto m = std::make_unique<TnConciliacaoBancaria>();
        m->CodigoConta = conta;
        m->CodigoEscrit = S("1");
        m->TipoArquivo = tipo;
        m->CaminhoArquivo = Dados(arquivo);
        m->DataInicial = QDate(2026, 1, 1);
        m->DataFinal = QDate(2026, 1, 31);
        m->CarregarConfiguracao();
        EXPECT_TRUE(m->ListaMensagens.isEmpty());
        if (m->CarregarArquivo() && m->CarregarExtrato()) {
            m->CarregarCaixa();
            m->ConciliarArquivo();
        }
        return m;
    }
    static std::unique_ptr<TnDMPowerParamTab> Processo()
    {
        return std::unique_ptr<TnDMPowerParamTab>(
            CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPConciliacaoBancaria")).release());
    }
    // The reconciliation of the bank account 10 of office 1 with an OFX statement of the test data.
    static void ParametrosConta(TnDMPowerParam &p, const char *arquivo)
    {
        p.Param(S("pCodigoEscrit")).SetAsString(S("1"));
        p.Param(S("pCodigoPessoaFin")).SetAsInteger(1);
        p.Param(S("pContaBco")).SetAsInteger(10);
        p.Param(S("pTipoArquivo")).SetAsInteger(2);
        p.Param(S("pCaminhoArq")).SetAsString(Dados(arquivo));
    }
    static void Janeiro(TnDMPowerParam &p)
    {
        p.Param(S("pDataInicial")).SetAsDate(QDate(2026, 1, 1));
        p.Param(S("pDataFinal")).SetAsDate(QDate(2026, 1, 31));
    }
    // The process window at 1024x768, shown and run on `arquivo` (within January when `janeiro`), its links' page
    // in front.
    static void Rodar(TnFrmPowerParam &frm, TnDMPowerParam &p, const char *arquivo, bool janeiro = false)
    {
        frm.resize(1024, 768);
        KalvoTeste::Mostrar(frm);
        ParametrosConta(p, arquivo);
        if (janeiro)
            Janeiro(p);
        ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("\n")).toStdString();
        ASSERT_TRUE(frm.Grade(S("GridCaixa")) && frm.Grade(S("GridExtrato")) && frm.Grade(S("GridCaixaExtrato")));
        if (frm.PaginasGrades())
            frm.PaginasGrades()->setCurrentIndex(frm.PaginasGrades()->count() - 1);
    }
    static QString Mensagens(const TnConciliacaoBancaria &m)
    {
        QStringList l;
        for (const TMensagem &x : m.ListaMensagens)
            l << x.Mensagem;
        return l.join(QLatin1Char('\n'));
    }
    // "statement description -> cash entry code (or the counterpart account of an entry to be made)".
    static QStringList Ligacoes(TnConciliacaoBancaria &m)
    {
        QStringList r;
        for (const auto &l : m.CaixaExtratos()) {
            const TnExtrato *e = m.GetExtrato(l->Extratos.first());
            const TnCaixa *c = m.GetCaixa(l->Caixas.first());
            r << S("%1 -> %2")
                     .arg(e->Historico,
                          c->Estado == 2 ? S("nova na conta %1").arg(c->CodigoConta) : QString::number(c->CodigoCaixa));
        }
        return r;
    }
};

TEST_F(DbConciliacaoBancariaTest, MatchesByValueDateWindowAndDocumentAndMakesTheFeeEntry)
{
    auto m = Motor("extrato-102.ofx");
    EXPECT_EQ(Mensagens(*m), QString());
    EXPECT_EQ(m->Extratos().size(), 3u);
    EXPECT_EQ(Ligacoes(*m), (QStringList{S("DEPÓSITO EM CHEQUE -> 1"), S("PAGTO BOLETO ÁGUA -> 3"),
                                         S("TARIFA PACOTE SERVIÇOS -> nova na conta 20")}));
    const TnCaixa *tarifa = m->GetCaixa(m->CaixaExtratos().back()->Caixas.first());
    EXPECT_EQ(tarifa->Complemento, S("TARIFA PACOTE SERVIÇOS doc "));

    ASSERT_TRUE(m->SalvarConciliacao()) << Mensagens(*m).toStdString();
    EXPECT_EQ(m->TransacoesGeradas.size(), 1);
    EXPECT_EQ(Contar("FPRCBLIGACAOEX", "CODIGOCONTA = 10"), 3);
    EXPECT_EQ(Contar("FPRCAIXA", "CODIGOCONTA = 10 and LCTOCONCICAIXA = 1"), 3) << "1, 3 and the fee's entry";
    EXPECT_EQ(Valor("FPRCAIXA", "LCTOCONCICAIXA", "CODIGOCAIXA = 2").toInt(), 0);
    EXPECT_EQ(Valor("FPRACERTO", "TIPOACERTO", "CODIGOACERTO = ?", {m->CodigoTransacaoGerada()}).toInt(), 4);
    EXPECT_EQ(Contar("FPRCAIXA", "CODIGOCONTA = 20 and TIPOMOVCAIXA = 1 and VALORCAIXA = 29.9"), 1)
        << "the fee is debited to the expense account";
    EXPECT_EQ(Contar("FPRCAIXA", "LCTOCONCICAIXA is null"), 2) << "entries typed before the mark keep it empty";

    // The same statement again reconciles nothing more and books no fee twice.
    auto outra = Motor("extrato-102.ofx");
    EXPECT_TRUE(outra->Extratos().empty());
    EXPECT_EQ(outra->QtdeJaConciliados(), 3);
    EXPECT_TRUE(outra->CaixaExtratos().empty());
    ASSERT_TRUE(outra->SalvarConciliacao());
    EXPECT_EQ(Contar("FPRACERTO"), 1);

    // Unreconciling gives everything back: the marks, the records and the fee's transaction.
    ASSERT_TRUE(outra->DesfazerConciliacao()) << Mensagens(*outra).toStdString();
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 0);
    EXPECT_EQ(Contar("FPRCBLIGACAOCX"), 0);
    EXPECT_EQ(Contar("FPRACERTO"), 0);
    EXPECT_EQ(Contar("FPRCAIXA", "CODIGOCONTA = 20"), 0);
    EXPECT_EQ(Contar("FPRCAIXA", "coalesce(LCTOCONCICAIXA, 0) = 1"), 0);
    auto deNovo = Motor("extrato-102.ofx");
    EXPECT_EQ(deNovo->CaixaExtratos().size(), 3u);
}

// The fee's transaction is a movement of the reconciliation's kind, which the accounting of movements takes: once
// accounted, the bank's ledger account is credited with the fee the bank's cash account was.
TEST_F(DbConciliacaoBancariaTest, TheFeeTransactionIsAccountedWithTheMovements)
{
    Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
    Sql("update ESCRITORIO set CODIGOEMPRESA = 1, CODIGOESTAB = 1 where CODIGOESCRIT = 1");
    Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, 1)");
    Sql("insert into TABELACTB (CODIGOTABELACTB, DESCRTABELACTB, CODIGOMODULO) values (1, 'Tarifas', 52), "
        "(2, 'Banco', 52)");
    Sql("insert into TABELACTBREGRA (CODIGOTABELACTB, CODIGOREGRA, ORIGEMCONTACTB, NATUREZAREGRA, CONTACTB, "
        "CODIGOHISTORICO, COMPLEMENTOHIST, REGRAVALOR) values (1, 1, 0, 1, 4100, 0, 'Tarifa [HistFin]', 'VALOR'), "
        "(1, 2, 0, -1, 1110, 0, 'Tarifa [HistFin]', 'VALOR')");
    Sql("insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (20, 1, 1), (10, 1, 2)");
    auto m = Motor("extrato-102.ofx");
    ASSERT_TRUE(m->SalvarConciliacao()) << Mensagens(*m).toStdString();
    ASSERT_EQ(m->TransacoesGeradas.size(), 1);
    const int acerto = m->CodigoTransacaoGerada();
    EXPECT_EQ(Valor("FPRACERTO", "FINALIDADEACERTO", "CODIGOACERTO = ?", {acerto}).toInt(), 3);
    EXPECT_EQ(Valor("FPRACERTO", "TIPOACERTO", "CODIGOACERTO = ?", {acerto}).toInt(), 4);
    EXPECT_EQ(Contar("FPRCAIXA", "CODIGOCONTA = 10 and TIPOMOVCAIXA = -1 and VALORCAIXA = 29.9"), 2)
        << "the typed subscription and the fee, both out of the bank";

    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPGerarIntegracaoContabil"));
    ASSERT_TRUE(p);
    p->Configurar();
    p->Param(S("pCodigoEscrit")).SetAsInteger(1);
    p->Param(S("pDataInicial")).SetAsDate(QDate(2026, 1, 1));
    p->Param(S("pDataFinal")).SetAsDate(QDate(2026, 1, 31));
    p->Param(S("pGerar")).SetAsString(S("4"));
    p->Param(S("pDeletar")).SetAsString(S("0"));
    const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_GT(Contar("FPRACERTOCTB", "CODIGOACERTO = ?", {acerto}), 0);
#define DO_ACERTO "FPRCHAVELCTOCTB in (select FPRCHAVELCTOCTB from FPRACERTOCTB where CODIGOACERTO = ?)"
    EXPECT_EQ(Contar("FPRLCTOCTB", "CONTACTBCRED = 1110 and VALORLCTOCTB = 29.9 and " DO_ACERTO, {acerto}), 1);
    EXPECT_EQ(Contar("FPRLCTOCTB", "CONTACTBDEB = 4100 and VALORLCTOCTB = 29.9 and " DO_ACERTO, {acerto}), 1);
#undef DO_ACERTO
}

// A cash entry typed before the mark was written (empty) is open, as one marked 0; one marked 1 is not.
TEST_F(DbConciliacaoBancariaTest, OnlyOpenEntriesAreOffered)
{
    Sql("update FPRCAIXA set LCTOCONCICAIXA = 0 where CODIGOCAIXA = 2");
    Sql("update FPRCAIXA set LCTOCONCICAIXA = 1 where CODIGOCAIXA = 3");
    auto m = Motor("extrato-102.ofx");
    QList<int> codigos;
    for (const auto &c : m->Caixas())
        if (c->Estado == 0)
            codigos << c->CodigoCaixa;
    EXPECT_EQ(codigos, (QList<int>{1, 2, 4}));
    EXPECT_EQ(Ligacoes(*m).value(1), S("PAGTO BOLETO ÁGUA -> 2")) << "no document, still in the window";
}

// A statement of another bank or account is refused before anything is matched.
TEST_F(DbConciliacaoBancariaTest, AStatementOfAnotherAccountOrBankIsRefused)
{
    auto banco = Motor("extrato.ofc", Nextrato::taeOFC);
    EXPECT_TRUE(Mensagens(*banco).contains(S("é do banco 237"))) << Mensagens(*banco).toStdString();
    EXPECT_TRUE(banco->Extratos().empty());
    EXPECT_TRUE(banco->Caixas().empty());
    Sql("update PESSOACONTABANC set NRCONTABANC = '99999' where CODIGOCONTABANC = 10");
    auto conta = Motor("extrato-211.ofx");
    EXPECT_TRUE(Mensagens(*conta).contains(S("é da conta 56789"))) << Mensagens(*conta).toStdString();
    EXPECT_TRUE(conta->CaixaExtratos().empty());
    auto certo = Motor("extrato.ofc", Nextrato::taeOFC, 11);
    EXPECT_EQ(Mensagens(*certo), QString());
    EXPECT_EQ(certo->Extratos().size(), 2u);
}

// Manual links: a line is linked once; a link whose sides differ is not saved, and a failed save writes nothing
// and keeps the links.
TEST_F(DbConciliacaoBancariaTest, LinksAreCheckedAndAFailedSaveKeepsThem)
{
    auto m = Motor("extrato-211.ofx");
    ASSERT_EQ(m->CaixaExtratos().size(), 1u);
    const int deposito = m->CaixaExtratos().front()->Extratos.first();
    TnCaixaExtrato dupla = m->NovaLigacao();
    dupla.AddExtrato(deposito);
    dupla.AddCaixa(m->Caixas().front()->HashCode);
    EXPECT_THROW(m->AddCaixaExtrato(dupla), EnException);

    // The interest line by hand against the 29.90 entry: the sums differ.
    TnExtrato *juros = nullptr;
    for (const auto &e : m->Extratos())
        if (!e->Ligado)
            juros = e.get();
    ASSERT_TRUE(juros);
    TnCaixa *assinatura = nullptr;
    for (const auto &c : m->Caixas())
        if (c->CodigoCaixa == 4)
            assinatura = c.get();
    assinatura->ValorConciliar = assinatura->Valor;
    TnCaixaExtrato errada = m->NovaLigacao();
    errada.AddExtrato(juros->HashCode);
    errada.AddCaixa(assinatura->HashCode);
    EXPECT_FALSE(m->Confere(errada));
    m->AddCaixaExtrato(errada);
    EXPECT_FALSE(m->SalvarConciliacao());
    EXPECT_TRUE(Mensagens(*m).contains(S("diferem"))) << Mensagens(*m).toStdString();
    EXPECT_EQ(m->CaixaExtratos().size(), 2u) << "the links stay";
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 0);

    // Undone, the items are free again; a part of the entry covers the interest, which then saves.
    ASSERT_TRUE(m->DelCaixaExtrato(m->CaixaExtratos().back()->HashCode));
    EXPECT_FALSE(juros->Ligado);
    EXPECT_FALSE(assinatura->Ligado);
    assinatura->ValorConciliar = Decimal::Parse(u"12.47");
    TnCaixaExtrato parcial = m->NovaLigacao();
    parcial.AddExtrato(juros->HashCode);
    parcial.AddCaixa(assinatura->HashCode);
    m->AddCaixaExtrato(parcial);
    EXPECT_FALSE(assinatura->Ligado) << "part of it is still open";
    ASSERT_TRUE(m->SalvarConciliacao()) << Mensagens(*m).toStdString();
    EXPECT_EQ(Valor("FPRCAIXA", "LCTOCONCICAIXA", "CODIGOCAIXA = 4").toInt(), 0);
    auto depois = Motor("extrato-102.ofx");
    for (const auto &c : depois->Caixas()) {
        if (c->CodigoCaixa == 4) {
            EXPECT_EQ(c->Aberto(), Decimal::Parse(u"17.43"));
        }
    }
}

// One cash entry covered in parts by two links: each link keeps its own part, undoing one gives back that part
// only, and the save records both parts (the entry then reconciled whole).
TEST_F(DbConciliacaoBancariaTest, OneEntryCoveredByTwoLinksKeepsEachPart)
{
    Lancamento(5, "2026-01-15", -1, "371.01", "Dois pagamentos");
    auto m = Motor("extrato-102.ofx");
    // The two payments of the statement, freed from their automatic links.
    QList<int> pagamentos;
    for (const auto &l : std::vector<TnCaixaExtrato>([&] {
             std::vector<TnCaixaExtrato> v;
             for (const auto &x : m->CaixaExtratos())
                 v.push_back(*x);
             return v;
         }()))
        if (m->GetExtrato(l.Extratos.first())->TipoMov < 0) {
            pagamentos << l.Extratos.first();
            ASSERT_TRUE(m->DelCaixaExtrato(l.HashCode));
        }
    ASSERT_EQ(pagamentos.size(), 2);
    TnCaixa *dois = nullptr;
    for (const auto &c : m->Caixas())
        if (c->CodigoCaixa == 5)
            dois = c.get();
    ASSERT_TRUE(dois);
    const auto ligar = [&](int extrato) {
        dois->ValorConciliar = m->GetExtrato(extrato)->Valor;
        TnCaixaExtrato l = m->NovaLigacao();
        l.AddCaixa(dois->HashCode);
        l.AddExtrato(extrato);
        EXPECT_TRUE(m->Confere(l));
        return m->AddCaixaExtrato(l).HashCode;
    };
    const int primeira = ligar(pagamentos[0]);
    EXPECT_FALSE(dois->Ligado);
    EXPECT_EQ(dois->Aberto(), Decimal::Parse(u"29.90")) << "the first part is taken from what is open";
    ligar(pagamentos[1]);
    EXPECT_TRUE(dois->Ligado);
    EXPECT_TRUE(m->Confere(*m->GetCaixaExtrato(primeira))) << "the second link does not change the first's part";

    ASSERT_TRUE(m->DelCaixaExtrato(primeira));
    EXPECT_FALSE(dois->Ligado);
    EXPECT_EQ(dois->Aberto(), Decimal::Parse(u"341.11")) << "undoing the first gives back its part only";
    ligar(pagamentos[0]);
    ASSERT_TRUE(m->SalvarConciliacao()) << Mensagens(*m).toStdString();
    EXPECT_EQ(Valor("FPRCBLIGACAOCX", "sum(VALORCONCILIADO)", "CODIGOCAIXA = 5").toString(), S("371.01"));
    EXPECT_EQ(Valor("FPRCAIXA", "LCTOCONCICAIXA", "CODIGOCAIXA = 5").toInt(), 1);
}

// A save that fails half-way (the fee's office is missing) writes nothing at all.
TEST_F(DbConciliacaoBancariaTest, AFailedSaveWritesNothing)
{
    auto m = Motor("extrato-102.ofx");
    ASSERT_EQ(m->CaixaExtratos().size(), 3u);
    m->GetCaixa(m->CaixaExtratos().back()->Caixas.first())->CodigoEscrit = 0;
    EXPECT_FALSE(m->SalvarConciliacao());
    EXPECT_TRUE(Mensagens(*m).contains(S("Escritório"))) << Mensagens(*m).toStdString();
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 0);
    EXPECT_EQ(Contar("FPRCAIXA", "LCTOCONCICAIXA = 1"), 0);
    EXPECT_EQ(Contar("FPRACERTO"), 0);
    EXPECT_EQ(m->CaixaExtratos().size(), 3u);
}

// The reconciliation process as a clerk drives it: run, the automatic links shown, a manual link refused and then
// made, one undone, a failed save that keeps every link, and the save. Two tabs keep their own engines.
TEST_F(DbConciliacaoBancariaTest, TheProcessShowsMatchesLinksByHandAndSaves)
{
    Sql("update FPRCBCOMPLEMENTOEX set CODIGOEXTRATO = 1");
    const auto processo = [&] {
        auto p = Processo();
        ParametrosConta(*p, "extrato-211.ofx");
        Janeiro(*p);
        return p;
    };
    const auto coluna = [](TnClientDataSet &ds, const char *campo) {
        QStringList r;
        for (int i = 0; i < ds.RecordCount(); ++i)
            r << ds.ValueAt(i, ds.FieldIndex(S(campo))).toString();
        return r;
    };
    auto p = processo();
    TnFrmPowerParam janela(*p);
    ASSERT_TRUE(janela.Executar().Ok());
    // The datasets through the grids the process declares.
    ASSERT_TRUE(p->Grade(S("GridCaixa")) && p->Grade(S("GridExtrato")) && p->Grade(S("GridCaixaExtrato")));
    TnClientDataSet *cx = p->Grade(S("GridCaixa"))->DataSet, *ex = p->Grade(S("GridExtrato"))->DataSet,
                    *lg = p->Grade(S("GridCaixaExtrato"))->DataSet;
    EXPECT_EQ(coluna(*lg, "DescricaoExtrato"), QStringList{S("DEPÓSITO EM CHEQUE")});
    EXPECT_EQ(coluna(*lg, "CodigoCaixa"), QStringList{S("1")});
    EXPECT_EQ(coluna(*ex, "HistoricoExtrato"), QStringList{S("JUROS SALDO DEVEDOR")});
    EXPECT_EQ(coluna(*cx, "CodigoCaixa"), (QStringList{S("2"), S("3"), S("4")}));

    // The interest (12.47) against entry 4 (29.90): refused; then with 12.47 typed as the amount to reconcile, linked.
    QMetaObject::invokeMethod(p.get(), "SelecionarExtrato", Q_ARG(int, 0));
    QMetaObject::invokeMethod(p.get(), "SelecionarCaixa", Q_ARG(int, 2));
    QMetaObject::invokeMethod(p.get(), "AdicionarCaixaExtrato");
    EXPECT_EQ(lg->RecordCount(), 1);
    const QString diferenca =
        TFprMensagens::ValorCaixaDiferenteValorExtrato(Decimal::Parse(u"29.90"), Decimal::Parse(u"12.47"));
    EXPECT_TRUE(p->GetMsgTreeLista()->Texto().contains(diferenca)) << p->GetMsgTreeLista()->Texto().toStdString();
    p->Grade(S("GridCaixa"))->OnAlterarCelula(2, S("ValorConciliar"), S("12,47"));
    QMetaObject::invokeMethod(p.get(), "AdicionarCaixaExtrato");
    EXPECT_EQ(lg->RecordCount(), 2);
    EXPECT_EQ(coluna(*cx, "CodigoCaixa"), (QStringList{S("2"), S("3"), S("4")})) << "entry 4 is still partly open";
    EXPECT_EQ(coluna(*cx, "ValorConciliado").value(2), S("12.47"));

    // Undo the automatic link with Delete, after the question: "Não" keeps it; "Sim" brings the deposit back to
    // both sides.
    Dialogs().Responder(S("Não"));
    EXPECT_TRUE(p->Grade(S("GridCaixaExtrato"))->OnTecla(0, Qt::Key_Delete, 0));
    EXPECT_EQ(lg->RecordCount(), 2);
    EXPECT_EQ(Dialogs().Textos().value(Dialogs().Textos().size() - 1), S("Deseja remover a ligação de Caixa/Extrato?"));
    Dialogs().Responder(S("Sim"));
    EXPECT_TRUE(p->Grade(S("GridCaixaExtrato"))->OnTecla(0, Qt::Key_Delete, 0));
    EXPECT_EQ(lg->RecordCount(), 1);
    EXPECT_EQ(ex->RecordCount(), 1);
    EXPECT_EQ(cx->RecordCount(), 4);

    // Another tab reconciling the same account keeps its own engine.
    auto outra = processo();
    TnFrmPowerParam outraJanela(*outra);
    ASSERT_TRUE(outraJanela.Executar().Ok());
    EXPECT_EQ(lg->RecordCount(), 1) << "the first tab's links are untouched";

    // A failed save keeps the links on the screen.
    Sql("drop table FPRCBLIGACAOCX");
    EXPECT_FALSE(p->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(lg->RecordCount(), 1);
    EXPECT_EQ(Contar("FPRCBLIGACAO"), 0);
}

// The window at 1024x768: the run fills the three grids; Enter on a statement row and on a cash row selects them,
// F6 links them and Delete on the link undoes it.
TEST_F(DbConciliacaoBancariaTest, TheWindowIsWorkedByKeyboard)
{
    Lancamento(5, "2026-01-30", -1, "12.47", "Juros do mês");
    auto p = Processo();
    TnFrmPowerParam frm(*p);
    ASSERT_NO_FATAL_FAILURE(Rodar(frm, *p, "extrato-211.ofx"));
    TnGradeProcesso *caixa = frm.Grade(S("GridCaixa")), *extrato = frm.Grade(S("GridExtrato")),
                    *ligacoes = frm.Grade(S("GridCaixaExtrato"));
    EXPECT_EQ(ligacoes->Tabela()->model()->rowCount(), 2) << "the deposit and the interest match by themselves";
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/conciliacao-bancaria.png"));

    // Undo the interest's link, then make it again by keyboard.
    ligacoes->Tabela()->setFocus();
    ligacoes->Tabela()->setCurrentIndex(ligacoes->Tabela()->model()->index(1, 1));
    Dialogs().Responder(S("Sim"));
    QTest::keyClick(ligacoes->Tabela(), Qt::Key_Delete);
    ASSERT_EQ(ligacoes->Tabela()->model()->rowCount(), 1);
    ASSERT_EQ(extrato->Tabela()->model()->rowCount(), 1);
    extrato->Tabela()->setFocus();
    extrato->Tabela()->setCurrentIndex(extrato->Tabela()->model()->index(0, 0));
    QTest::keyClick(extrato->Tabela(), Qt::Key_Return);
    const int linhaJuros = caixa->Tabela()->model()->rowCount() - 1;
    caixa->Tabela()->setFocus();
    caixa->Tabela()->setCurrentIndex(caixa->Tabela()->model()->index(linhaJuros, 1));
    QTest::keyClick(caixa->Tabela(), Qt::Key_Return);
    QTest::keyClick(&frm, Qt::Key_F6);
    EXPECT_EQ(ligacoes->Tabela()->model()->rowCount(), 2) << frm.LinhasMensagens().join(S("\n")).toStdString();
    ASSERT_TRUE(frm.BotaoGravar());
    QTest::keyClick(frm.BotaoGravar(), Qt::Key_Space);
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 2);
    EXPECT_EQ(Valor("FPRCAIXA", "LCTOCONCICAIXA", "CODIGOCAIXA = 5").toInt(), 1);
}

// Without a window the run records the automatic links (nobody can review them), once.
TEST_F(DbConciliacaoBancariaTest, ARunWithoutAWindowRecordsTheAutomaticLinks)
{
    for (int vez = 0; vez < 2; ++vez) {
        auto p = Processo();
        ParametrosConta(*p, "extrato-102.ofx");
        p->ExecutarExterno();
    }
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 3);
    EXPECT_EQ(Contar("FPRACERTO"), 1);
}

// The reconciliation takes one office or several: the deposit typed in office 2 is matched only when office 2 is
// among those chosen; an office that does not exist is refused before anything runs.
TEST_F(DbConciliacaoBancariaTest, SeveralOfficesAreReconciledTogether)
{
    Escritorio(2);
    Sql("update FPRCAIXA set CODIGOESCRIT = 2 where CODIGOCAIXA = 1");
    const auto rodar = [](const char *escritorios) {
        auto p = Processo();
        return nExecutarProcessoSemJanela(*p, {S("pCodigoEscrit=") + S(escritorios), S("pCodigoPessoaFin=1"),
                                               S("pContaBco=10"), S("pTipoArquivo=2"),
                                               S("pCaminhoArq=") + Dados("extrato-102.ofx")});
    };
    EXPECT_FALSE(rodar("7").Ok());
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 0);
    ASSERT_TRUE(rodar("1").Ok());
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 2) << "the deposit is office 2's";
    ASSERT_TRUE(rodar("1,2").Ok());
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 3);
    EXPECT_EQ(Contar("FPRCAIXA", "CODIGOESCRIT = 2 and CODIGOCAIXA = 1 and LCTOCONCICAIXA = 1"), 1);
}

// F6 in the link grid, by keyboard at 1024x768, over two offices (the fee entries the save makes have none): on a
// link of an entry already in the cash book it does nothing; on one fee link it opens the detail on that link's
// entry (account, history and complement changed, the row following); with two links selected (Shift+Down) it asks
// the office once (one outside the reconciliation refused) and gives it to both. The save, refused before, writes
// both entries in that office.
TEST_F(DbConciliacaoBancariaTest, F6InTheLinkGridEditsTheEntryOrGivesSeveralLinksTheirOffice)
{
    Escritorio(2);
    Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (8, 'Tarifa avulsa')");
    auto p = Processo();
    TnFrmPowerParam frm(*p);
    frm.resize(1024, 768);
    KalvoTeste::Mostrar(frm);
    ParametrosConta(*p, "extrato-tarifas.ofx");
    p->Param(S("pCodigoEscrit")).SetAsString(S("1,2"));
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("\n")).toStdString();
    if (frm.PaginasGrades())
        frm.PaginasGrades()->setCurrentIndex(frm.PaginasGrades()->count() - 1);
    TnClientDataSet *lg = p->Grade(S("GridCaixaExtrato"))->DataSet;
    const auto campo = [lg](int linha, const char *nome) { return lg->ValueAt(linha, lg->FieldIndex(S(nome))); };
    ASSERT_EQ(lg->RecordCount(), 4); // deposit, water bill, the two fees
    QList<int> tarifas;
    for (int i = 0; i < lg->RecordCount(); ++i)
        if (campo(i, "DescricaoExtrato").toString().startsWith(S("TARIFA")))
            tarifas << i;
    ASSERT_EQ(tarifas.size(), 2);
    ASSERT_EQ(tarifas.last(), tarifas.first() + 1);
    for (int t : tarifas)
        ASSERT_TRUE(nValor::IsNull(campo(t, "CodigoEscrit")) || campo(t, "CodigoEscrit").toInt() <= 0);
    EXPECT_FALSE(p->Gravar({.Interativo = false}).Ok());

    QTableView *grade = frm.Grade(S("GridCaixaExtrato"))->Tabela();
    grade->setFocus();
    QApplication::processEvents();
    const auto irPara = [&](int linha) {
        grade->setCurrentIndex(grade->model()->index(linha, 0));
        QApplication::processEvents();
    };
    int aberturas = 0;
    nSetExibirModal([&](TnComponent &obj, int, int) {
        ++aberturas;
        auto *d = qobject_cast<TnDMPowerParam *>(&obj);
        EXPECT_EQ(d->Param(S("pCodigoConta")).GetAsInteger(), 20);
        EXPECT_EQ(d->Param(S("pHistorico")).GetAsInteger(), 7);
        EXPECT_TRUE(d->Param(S("pCodigoEscrit")).GetAsString().isEmpty()) << "two offices: none proposed";
        d->Param(S("pCodigoEscrit")).SetAsInteger(1);
        d->Param(S("pCodigoConta")).SetAsInteger(21);
        d->Param(S("pHistorico")).SetAsInteger(8);
        d->Param(S("pComplemento")).SetAsString(S("Tarifa de janeiro"));
        const TnResultadoExecucao r = nExecutarProcesso(*d, {.Interativo = false});
        EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
        return r.Ok();
    });
    irPara(0); // the deposit: its entry is in the cash book already
    QTest::keyClick(grade, Qt::Key_F6);
    EXPECT_EQ(aberturas, 0);
    irPara(tarifas.first());
    QTest::keyClick(grade, Qt::Key_F6);
    nSetExibirModal(nullptr);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(campo(tarifas.first(), "CodigoConta").toInt(), 21);
    EXPECT_EQ(campo(tarifas.first(), "DescrConta").toString(), S("Receitas"));
    EXPECT_EQ(campo(tarifas.first(), "CodigoEscrit").toInt(), 1);
    EXPECT_TRUE(campo(tarifas.first(), "DescricaoCaixa").toString().contains(S("Tarifa de janeiro")))
        << campo(tarifas.first(), "DescricaoCaixa").toString().toStdString();

    irPara(tarifas.first());
    QTest::keyClick(grade, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(grade->selectionModel()->selectedRows().size(), 2);
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/conciliacao-ligacoes-selecionadas.png"));
    Dialogs().ResponderTexto(S("7"));
    Dialogs().Responder(0); // the refusal's box
    QTest::keyClick(grade, Qt::Key_F6);
    EXPECT_TRUE(QString(frm.LinhasMensagens().join(S(" ")) + Dialogs().Textos().join(S(" ")))
                    .contains(S("escritórios da conciliação")))
        << Dialogs().Textos().join(S("\n")).toStdString();
    EXPECT_EQ(campo(tarifas.first(), "CodigoEscrit").toInt(), 1) << "refused: nothing changed";
    irPara(tarifas.first());
    QTest::keyClick(grade, Qt::Key_Down, Qt::ShiftModifier);
    Dialogs().ResponderTexto(S("2"));
    QTest::keyClick(grade, Qt::Key_F6);
    EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Escritório"));
    for (int t : tarifas)
        EXPECT_EQ(campo(t, "CodigoEscrit").toInt(), 2) << t;
    EXPECT_LE(grade->selectionModel()->selectedRows().size(), 1) << "the selection is cleared";
    ASSERT_TRUE(p->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Contar("FPRCAIXA", "CODIGOESCRIT = 2 and CODIGOCONTA = 21 and CODIGOHISTCTB = 8"), 1);
    EXPECT_EQ(Contar("FPRCAIXA", "CODIGOESCRIT = 2 and CODIGOCONTA = 20"), 1);
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 4);
}

// A statement line with no cash entry: F6 with the line alone opens the detail, whose confirmation makes the entry
// (an account that is not analytic refused); the save writes it as a transaction of the bank account.
TEST_F(DbConciliacaoBancariaTest, AStatementLineAloneGetsItsEntryFromTheDetail)
{
    auto p = Processo();
    ParametrosConta(*p, "extrato-211.ofx");
    TnFrmPowerParam janela(*p);
    ASSERT_TRUE(janela.Executar().Ok());
    TnClientDataSet *lg = p->Grade(S("GridCaixaExtrato"))->DataSet;
    ASSERT_EQ(lg->RecordCount(), 1);
    QStringList recusas;
    int vez = 0;
    nSetExibirModal([&](TnComponent &obj, int, int) {
        auto *d = qobject_cast<TnDMPowerParam *>(&obj);
        EXPECT_EQ(d->Param(S("pHistoricoExtrato")).GetAsString(), S("JUROS SALDO DEVEDOR"));
        EXPECT_EQ(d->Param(S("pCodigoEscrit")).GetAsInteger(), 1);
        d->Param(S("pCodigoConta")).SetAsInteger(++vez == 1 ? 1 : 21);
        d->Param(S("pHistorico")).SetAsInteger(7);
        const TnResultadoExecucao r = nExecutarProcesso(*d, {.Interativo = false});
        if (!r.Ok())
            recusas << r.Mensagem;
        return r.Ok();
    });
    QMetaObject::invokeMethod(p.get(), "SelecionarExtrato", Q_ARG(int, 0));
    QMetaObject::invokeMethod(p.get(), "AdicionarCaixaExtrato");
    EXPECT_EQ(recusas, QStringList{TFprMensagens::ContaAnalitica()});
    EXPECT_EQ(lg->RecordCount(), 1) << "not confirmed: no link";
    QMetaObject::invokeMethod(p.get(), "AdicionarCaixaExtrato");
    nSetExibirModal(nullptr);
    ASSERT_EQ(lg->RecordCount(), 2);
    EXPECT_EQ(lg->ValueAt(1, lg->FieldIndex(S("CodigoConta"))).toInt(), 21);
    ASSERT_TRUE(p->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Contar("FPRCAIXA", "CODIGOCONTA = 21 and VALORCAIXA = 12.47"), 1);
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 2);
}

// The window's three other commands, by keyboard at 1024x768: "Conciliação Parcial" asks how much of the current
// cash entry the next link takes (refusing more than is left), "Agrupamento Caixa/Extrato" shows the items of a
// group link, and "Desfazer Conciliação" takes back what a save recorded.
TEST_F(DbConciliacaoBancariaTest, PartialGroupingAndUnreconcilingFromTheWindow)
{
    Lancamento(5, "2026-01-15", -1, "371.01", "Dois pagamentos");
    auto p = Processo();
    TnFrmPowerParam frm(*p);
    ASSERT_NO_FATAL_FAILURE(Rodar(frm, *p, "extrato-102.ofx", true));
    TnGradeProcesso *caixa = frm.Grade(S("GridCaixa")), *extrato = frm.Grade(S("GridExtrato")),
                    *ligacoes = frm.Grade(S("GridCaixaExtrato"));
    TnClientDataSet *cx = p->Grade(S("GridCaixa"))->DataSet, *ex = p->Grade(S("GridExtrato"))->DataSet,
                    *lg = p->Grade(S("GridCaixaExtrato"))->DataSet;
    const auto linhaDe = [](TnClientDataSet &ds, const char *campo, const QString &valor) {
        for (int i = 0; i < ds.RecordCount(); ++i)
            if (ds.ValueAt(i, ds.FieldIndex(S(campo))).toString() == valor)
                return i;
        return -1;
    };
    const auto tecla = [&](TnGradeProcesso *g, int linha, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        g->Tabela()->setFocus();
        g->Tabela()->setCurrentIndex(g->Tabela()->model()->index(linha, 1));
        QTest::keyClick(g->Tabela(), key, mods);
    };
    // The two payments leave their automatic links (the boleto's entry and the fee's new one).
    ASSERT_EQ(lg->RecordCount(), 3);
    Dialogs().Responder(S("Sim"));
    tecla(ligacoes, 2, Qt::Key_Delete);
    Dialogs().Responder(S("Sim"));
    tecla(ligacoes, 1, Qt::Key_Delete);
    ASSERT_EQ(ex->RecordCount(), 2);

    // The boleto's line selected, "Conciliação Parcial" on entry 5 proposes the line's value; more than the entry
    // holds is refused in the dialog, the line's value is confirmed.
    tecla(extrato, linhaDe(*ex, "ValorExtrato", S("341.11")), Qt::Key_Return);
    const int linha5 = linhaDe(*cx, "CodigoCaixa", S("5"));
    ASSERT_GE(linha5, 0);
    caixa->Tabela()->setFocus();
    caixa->Tabela()->setCurrentIndex(caixa->Tabela()->model()->index(linha5, 1));
    QPushButton *parcial = frm.BotaoProcesso(S("BtnConcParcial"));
    ASSERT_TRUE(parcial);
    EXPECT_TRUE(parcial->isEnabled());
    QStringList propostas, recusas;
    nSetExibirModal([&](TnComponent &obj, int largura, int altura) {
        auto *d = qobject_cast<TnDMPowerParam *>(&obj);
        EXPECT_EQ(d->ClassName(), S("TnFprDPConciliacaoBancariaParcial"));
        EXPECT_EQ(QSize(largura, altura), QSize(500, 350));
        propostas << S("%1|%2|%3")
                         .arg(d->Param(S("pValorConciliado")).GetAsDecimal().ToString(2),
                              d->Param(S("pValorConciliar")).GetAsDecimal().ToString(2),
                              d->Param(S("pSaldo")).GetAsDecimal().ToString(2));
        d->npqPowerParam().DigitarValor(S("pValorConciliar"), S("371,02"));
        TnResultadoExecucao r = nExecutarProcesso(*d, {.Interativo = false});
        recusas << r.Mensagem;
        d->npqPowerParam().DigitarValor(S("pValorConciliar"), S("341,11"));
        FotoDialogo(*d, largura, altura, "conciliacao-parcial.png");
        EXPECT_EQ(d->Param(S("pSaldo")).GetAsDecimal().ToString(2), S("29.90")) << "the balance follows the typing";
        return nExecutarProcesso(*d, {.Interativo = false}).Ok();
    });
    QTest::keyClick(&frm, Qt::Key_P, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(propostas, QStringList{S("0.00|341.11|29.90")});
    EXPECT_EQ(recusas, QStringList{S("Valor a ser conciliado não pode ser superior ao valor do caixa, verifique!")});
    EXPECT_EQ(Dinheiro(cx->ValueAt(linha5, cx->FieldIndex(S("ValorConciliar")))), S("341.11"));
    QTest::keyClick(&frm, Qt::Key_F6);
    ASSERT_EQ(lg->RecordCount(), 2) << frm.LinhasMensagens().join(S("\n")).toStdString();

    // Entry 5 stays with 29.90 open; the next partial proposes that.
    const int ainda5 = linhaDe(*cx, "CodigoCaixa", S("5"));
    ASSERT_GE(ainda5, 0);
    EXPECT_EQ(Dinheiro(cx->ValueAt(ainda5, cx->FieldIndex(S("ValorConciliado")))), S("341.11"));
    propostas.clear();
    nSetExibirModal([&](TnComponent &obj, int, int) {
        auto *d = qobject_cast<TnDMPowerParam *>(&obj);
        propostas << d->Param(S("pValorConciliar")).GetAsDecimal().ToString(2);
        return false;
    });
    caixa->Tabela()->setFocus();
    caixa->Tabela()->setCurrentIndex(caixa->Tabela()->model()->index(ainda5, 1));
    QTest::keyClick(&frm, Qt::Key_P, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(propostas, QStringList{S("29.90")});
    EXPECT_TRUE(nValor::IsNull(cx->ValueAt(ainda5, cx->FieldIndex(S("ValorConciliar"))))) << "closed: nothing taken";

    // The deposit's line with two entries (1 and a new 1500 one) would make a cash group; here the fee line and
    // the rest of entry 5 plus entry 4 do not add up, so group the two payments' lines instead: undo the partial
    // link and link entry 5 whole to both lines.
    Dialogs().Responder(S("Sim"));
    tecla(ligacoes, 1, Qt::Key_Delete);
    ASSERT_EQ(ex->RecordCount(), 2);
    for (int i = 0; i < ex->RecordCount(); ++i)
        tecla(extrato, i, Qt::Key_Return);
    tecla(caixa, linhaDe(*cx, "CodigoCaixa", S("5")), Qt::Key_Return);
    QTest::keyClick(&frm, Qt::Key_F6);
    ASSERT_EQ(lg->RecordCount(), 2) << frm.LinhasMensagens().join(S("\n")).toStdString();
    const int grupo = linhaDe(*lg, "DescricaoExtrato", S("Grupo Extrato 1"));
    ASSERT_GE(grupo, 0);
    QPushButton *agrupamento = frm.BotaoProcesso(S("BtnAgrupamento"));
    ASSERT_TRUE(agrupamento);
    ligacoes->Tabela()->setFocus();
    ligacoes->Tabela()->setCurrentIndex(ligacoes->Tabela()->model()->index(1 - grupo, 1));
    EXPECT_FALSE(agrupamento->isEnabled()) << "a link of one item on each side is no group";
    ligacoes->Tabela()->setCurrentIndex(ligacoes->Tabela()->model()->index(grupo, 1));
    EXPECT_TRUE(agrupamento->isEnabled());
    QStringList vistos;
    nSetExibirModal([&](TnComponent &obj, int largura, int altura) {
        EXPECT_EQ(QSize(largura, altura), QSize(800, 500));
        auto *g = qobject_cast<TnDMPowerParam *>(&obj);
        FotoDialogo(*g, largura, altura, "conciliacao-agrupamento.png");
        for (const auto &[grade, campo] :
             {std::pair{"GridCaixa", "ValorCaixa"}, std::pair{"GridExtrato", "ValorExtrato"}}) {
            TnClientDataSet &ds = *g->Grade(S(grade))->DataSet;
            for (int i = 0; i < ds.RecordCount(); ++i)
                vistos << S("%1 %2").arg(S(grade), Dinheiro(ds.ValueAt(i, ds.FieldIndex(S(campo)))));
        }
        return nExecutarProcesso(*g, {.Interativo = false}).Ok();
    });
    QTest::keyClick(&frm, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    nSetExibirModal(nullptr);
    vistos.sort();
    EXPECT_EQ(vistos, (QStringList{S("GridCaixa 371.01"), S("GridExtrato 29.90"), S("GridExtrato 341.11")}));
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/conciliacao-agrupada.png"));

    // Saved, then taken back from the window after its question.
    ASSERT_TRUE(frm.BotaoGravar());
    QTest::keyClick(frm.BotaoGravar(), Qt::Key_Space);
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 3);
    EXPECT_EQ(Valor("FPRCAIXA", "LCTOCONCICAIXA", "CODIGOCAIXA = 5").toInt(), 1);
    QPushButton *desfazer = frm.BotaoProcesso(S("BtnDesfazerConciliacao"));
    ASSERT_TRUE(desfazer);
    EXPECT_TRUE(desfazer->isEnabled()) << "the statement read has lines reconciled";
    Dialogs().Responder(S("Não"));
    QTest::keyClick(&frm, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 3) << "Não keeps everything";
    Dialogs().Responder(S("Sim"));
    QTest::keyClick(&frm, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Contar("FPRCBLIGACAOEX"), 0);
    EXPECT_EQ(Contar("FPRCBLIGACAOCX"), 0);
    EXPECT_EQ(Contar("FPRCAIXA", "coalesce(LCTOCONCICAIXA, 0) = 1"), 0);
    EXPECT_TRUE(frm.LinhasMensagens().join(S("\n")).contains(S("Conciliação desfeita: 3 linha(s)")))
        << frm.LinhasMensagens().join(S("\n")).toStdString();
    EXPECT_EQ(ex->RecordCount(), 3) << "every line of the statement is open again";
    EXPECT_FALSE(desfazer->isEnabled());
}

} // namespace
