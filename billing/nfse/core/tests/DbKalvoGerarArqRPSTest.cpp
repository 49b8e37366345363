// "Gerar RPS NFSe" with a test generator: lot proposal, checks and their messages, invoices left out of a lot, lot
// numbers reserved under the protocol key, protocol rows, lot files and the refused answer.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/nfse/core/KalvoGerarArqRPS.h"
#include "billing/nfse/core/KalvoNFSeFactory.h"
#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/SimplesNacionalNfse.h"
#include "framework/core/Literal.h"
#include "framework/modules/LinhaComando.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace KalvoGerarNotaTeste;

namespace
{
// The answer the test generator's "municipality" gives; the send fails before any answer when gFalharEnvio is set.
TRetornoWS gResposta;
bool gFalharEnvio = false;
QString gUltimoArquivo;

// Writes one lot with the invoices of the range and "sends" it, the answer being gResposta.
class TKalvoGeradorRpsTeste : public TKalvoGerarArqRPS
{
    Q_OBJECT
  public:
    void Executar() override
    {
        TKalvoGerarArqRPS::Executar();
        ValidarCarregarParametros();
        FOcorreramErros = false;
        AbrirCurCfgEscritorio();
        if (RelatarNotasForaDoLote() == 0 || FOcorreramErros)
            return;
        const int lote = ReservarNumeroLote();
        QString xml = L("<Lote numero=\"%1\">").arg(lote);
        for (curCFGESCRITORIO()->First(); !curCFGESCRITORIO()->Eof(); curCFGESCRITORIO()->Next()) {
            AbrirCurServicoNotaItem(FParCodigoEscrit, FParSerieNF, Nota("NUMERONS").toInt());
            xml += L("<Rps numero=\"%1\" cep=\"%2\" item=\"%3\">%4</Rps>")
                       .arg(Nota("NUMERONS"), PegarCEPTomador(), PegarCodigoMunicipal(true), Nota("TOMADOR_RAZAO"));
        }
        gUltimoArquivo = SalvarArquivoXML(xml + L("</Lote>"), L("Envio"), true);
        IncrementarNumeroLote();
        if (gFalharEnvio)
            throw EnException(L("O certificado digital venceu."));
        TRetornoWS r = gResposta;
        r.NumeroLote = QString::number(lote);
        TratarRetornoEnvio(r);
    }
};

// Stands in for system 1's generator under a name of its own; the factory is pointed at it for the test.
const char *kGerador = "TKalvoGeradorRpsTeste";

// The generator of system 97, whose lots carry the office's Simples Nacional data: records what it was given.
TnEscritorioSimplesNacionalDados gDadosSimples;
int gExecucoesSimples = 0;
class TKalvoGeradorSimplesTeste : public TKalvoGerarArqRPS, public IGerarLoteRpsComDadosSimplesNacional
{
    Q_OBJECT
  public:
    void SetDadosSimplesNacional(const TnEscritorioSimplesNacionalDados &dados) override { gDadosSimples = dados; }
    void Executar() override { ++gExecucoesSimples; }
};

class DbKalvoGerarArqRPSTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        FRegistro = std::make_unique<TnRegistrar<TKalvoGeradorRpsTeste>>(S(kGerador));
        FSubstituto = std::make_unique<TnGeradorNfseSubstituido>(1, S(kGerador));
        ASSERT_TRUE(FPasta.isValid());
        Exec("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'Rua')");
        Exec("update ESTAB set CODIGOTIPOLOGRAD = 1, INSCRFEDERAL = '11222333000181' where CODIGOEMPRESA = 1");
        Exec("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES) values (1, 'Cidade', 'URLEnvio=x')");
        Exec("update CFGESCRITORIO set SISTEMANFSE = 1, CODIGOCFGNFSE = 1, NUMEROLOTE = 6 where CODIGOESCRIT = 1");
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco')");
        Cliente(100, "Padaria Pão & Cia", true, "12345678000195");
        Cliente(101, "Sem Endereço", true, "12345678000195");
        Cliente(102, "Sem Contrato", false, "12345678000195");
        const QVariant municipio =
            nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("min(CODIGOMUNICIPIO)"), S("SIGLAESTADO = 'SP'"));
        Exec("insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'Avenida Brasil')");
        Exec("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, CODIGOMUNICIPIO, SIGLAESTADO, CEP) values "
             "(1, 1, ?, 'SP', '04000-000'), (2, 1, null, 'SP', '04000-000')",
             {municipio});
        Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values "
             "(100, 1, 1, 500), (102, 1, 1, 1)");
        // A1, A2: client 100; A3: no address; A4: no contract; A5: cancelled; B1: a series with a quote.
        for (auto [numero, cliente] : {std::pair{1, 100}, {2, 100}, {3, 101}, {4, 102}, {5, 100}}) {
            Nota(numero, "A", D(1, 3), numero == 5 ? "1" : "0");
            Exec("update SERVICONOTA set CODIGOCLIENTE = ? where NUMERONS = ?", {cliente, numero});
            Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
                 "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, CODIGOMUNICIPAL) values "
                 "(1, 'A', ?, 1, 10, 1, 100, 100, '1401')",
                 {numero});
        }
        Nota(1, "B'1");
        gResposta = {};
        gFalharEnvio = false;
        gResposta.Sucesso = true;
        gResposta.Protocolo = S("P-2024-77");
        gResposta.NomeArquivoResposta = S("resposta.xml");
        gUltimoArquivo.clear();
    }
    void TearDown() override
    {
        FFrente.reset();
        FSubstituto.reset();
        FRegistro.reset();
        DbGerarNotaBase::TearDown();
    }
    // The front end as a person fills it: the office typed and left (which proposes the lot), then the range.
    TnDMPowerParam &Frente(int inicio, int fim, const char *serie = "A")
    {
        FFrente = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
        FFrente->Configurar();
        FFrente->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        FFrente->npqPowerParam().OnParamExit(FFrente->npqPowerParam(), FFrente->Param(S("pCodigoEscrit")));
        FFrente->Param(S("pSerieNF")).SetAsString(S(serie));
        FFrente->Param(S("pNumNotaInicio")).SetAsInteger(inicio);
        FFrente->Param(S("pNumNotaFinal")).SetAsInteger(fim);
        FFrente->Param(S("pPath")).SetAsString(FPasta.path());
        return *FFrente;
    }
    QString Rodar(TnDMPowerParam &f)
    {
        const TnResultadoExecucao r = nExecutarProcesso(f, {.Interativo = false});
        return r.Mensagem + f.GetMsgTreeLista()->Texto();
    }
    static QVariant NumeroLote()
    {
        return nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("NUMEROLOTE"), S("CODIGOESCRIT = 1"));
    }
    // The generator run directly on invoices 1..fim with the lot asked for.
    std::unique_ptr<TKalvoGerarArqRPS> Gerador(int fim, int lote)
    {
        auto g = CriarDMNovoAs<TKalvoGerarArqRPS>(S(kGerador));
        g->Configurar();
        for (auto [a, v] :
             {std::pair{"pCodigoEscrit", 1}, {"pNumNotaInicio", 1}, {"pNumNotaFinal", fim}, {"pLote", lote}})
            g->Param(S(a)).SetAsInteger(v);
        g->Param(S("pSerieNF")).SetAsString(S("A"));
        g->Param(S("pPath")).SetAsString(FPasta.path());
        g->Executar();
        return g;
    }
    static QVariant Valor(const char *tabela, const char *campo, const char *cond)
    {
        return nDMSQLDataSet::PegarValorCampo(S(tabela), S(campo), S(cond));
    }
    int Arquivos() const { return int(QDir(FPasta.path()).entryList(QDir::Files).size()); }

    QTemporaryDir FPasta;
    std::unique_ptr<TnRegistrar<TKalvoGeradorRpsTeste>> FRegistro;
    std::unique_ptr<TnGeradorNfseSubstituido> FSubstituto;
    std::unique_ptr<TnDMPowerParam> FFrente;
};
} // namespace

TEST_F(DbKalvoGerarArqRPSTest, AcceptedLotIsFiledProtocolledAndTheNextLotProposed)
{
    TnDMPowerParam &f = Frente(1, 2);
    EXPECT_EQ(f.Param(S("pLote")).GetAsString(), S("7"));
    const QString msgs = Rodar(f);
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                                "recebimento é P-2024-77.")))
        << msgs.toStdString();
    EXPECT_EQ(NumeroLote().toInt(), 7);
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "CODIGOESCRIT = 1 and NUMEROLOTERPS = 7").toString(),
              S("P-2024-77"));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "STATUS", "NUMEROLOTERPS = 7").toString(), S("2"));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "NUMERONSFIM", "NUMEROLOTERPS = 7").toInt(), 2);
    EXPECT_EQ(f.Param(S("pLote")).GetAsString(), S("8"));
    // The lot file: UTF-8, named Envio_<lot>_<15 digits>.xml, the field rules applied.
    EXPECT_TRUE(QFileInfo(gUltimoArquivo).fileName().contains(QRegularExpression(S("^Envio_7_\\d{15}\\.xml$"))))
        << gUltimoArquivo.toStdString();
    // It holds clients' data: only its owner reads it, as the exchange logs.
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(gUltimoArquivo) & outros, QFileDevice::Permissions());
    QFile arq(gUltimoArquivo);
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    const QString conteudo = QString::fromUtf8(arq.readAll());
    EXPECT_TRUE(conteudo.contains(S("<Rps numero=\"1\" cep=\"04000000\" item=\"14.01\">Padaria Pão & Cia</Rps>")))
        << conteudo.toStdString();
    // The same lot again is refused: it has a protocol.
    f.Param(S("pLote")).SetAsString(S("7"));
    EXPECT_TRUE(Rodar(f).contains(S("O número de Lote RPS informado não está disponível. Por favor informe outro.")));
}

TEST_F(DbKalvoGerarArqRPSTest, BadRequestsAreReportedAndNothingIsWritten)
{
    // A system whose generator class this installation lacks: RLZ's is taken out of the registry for its case.
    std::optional<TnProvedorNfseSuspenso<TnGeradorLote>> semGerador;
    struct Caso {
        int inicio, fim;
        std::function<void()> preparar;
        const char *mensagem;
    } casos[] = {
        {3, 3, {}, "RPS \"A 3\": deixado fora do lote: o cliente 101 não possui endereço padrão."},
        {4, 4, {}, "RPS \"A 4\": deixado fora do lote: o cliente 102 não tem contrato de serviços com o escritório."},
        {5, 5, {}, "RPS \"A 5\": a nota fiscal está cancelada; retire-a do intervalo."},
        {8, 9, {}, "Nenhuma nota fiscal do escritório 1, série A, entre os números 8 e 9 pode gerar RPS."},
        {2, 1, {}, "Número NF-RPS Final é anterior a Inicial, verifique!"},
        {1, 2, [] { Exec("update CFGESCRITORIO set SISTEMANFSE = 0"); },
         "O sistema de NFS-e para o município da empresa não encontra-se configurado. "},
        {1, 2, [] { Exec("update CFGESCRITORIO set SISTEMANFSE = 9"); }, "Sistema de NFS-e não suportado ou inválido!"},
        {1, 2,
         [&semGerador] {
             Exec("update CFGESCRITORIO set SISTEMANFSE = 134");
             semGerador.emplace(S("TnGeradorLoteRLZ"));
         },
         "sistema de NFS-e 134 (RLZ) não está disponível"},
        {1, 2, [] { Exec("update CFGESCRITORIO set CODIGOCFGNFSE = null"); },
         "O escritório 1 não tem configuração de sistema NFSe."},
        {1, 2,
         [] {
             Exec("delete from PAIS where upper(NOMEPAIS) = 'BRASIL'");
             Exec("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (9001, 'Brasil'), (9002, 'BRASIL')");
         },
         "Cadastro dos Países inconsistente, Brasil é duplicado."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        TnTransacao t(Con());
        if (c.preparar)
            c.preparar();
        TnDMPowerParam &f = Frente(c.inicio, c.fim);
        const QString msgs = Rodar(f);
        EXPECT_TRUE(msgs.contains(S(c.mensagem))) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        EXPECT_EQ(Arquivos(), 0);
        Con().RollBack();
        EXPECT_EQ(NumeroLote().toInt(), 6);
        semGerador.reset();
    }
}

TEST_F(DbKalvoGerarArqRPSTest, LotNumbersAreReservedUnderTheProtocolKey)
{
    // Another user holds lot 7 while sending it: this run takes 8.
    Exec("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS) values "
         "(1, 7, '', CURRENT_TIMESTAMP, '1')");
    auto g = Gerador(2, 7);
    const QString msgs = g->GetMsgTreeLista()->Texto();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 já está em uso; o lote foi gerado com o nº 8.")))
        << msgs.toStdString();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 8").toString(), S("P-2024-77"));
    EXPECT_EQ(NumeroLote().toInt(), 8);

    // A refused lot: its reservation goes, NUMEROLOTE stays (nothing was received), the messages are listed.
    gResposta.Sucesso = false;
    gResposta.Mensagens = {S("E160 - CNPJ inválido")};
    g = Gerador(1, 9);
    EXPECT_TRUE(g->GetMsgTreeLista()->Texto().contains(
        S("O sistema da prefeitura recusou o lote RPS devido a 1 problema(s).")));
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(S("LOTERPSPROTOCOLO"), S("NUMEROLOTERPS = 9")));
    EXPECT_EQ(NumeroLote().toInt(), 8);

    // Accepted without a protocol: a failure, nothing recorded.
    gResposta.Sucesso = true;
    gResposta.Protocolo.clear();
    gResposta.Mensagens.clear();
    g = Gerador(1, 10);
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(S("LOTERPSPROTOCOLO"), S("NUMEROLOTERPS = 10")));
    EXPECT_EQ(NumeroLote().toInt(), 8);

    // A send that never got an answer (the certificate cannot be read, the program stopped): the same.
    gResposta.Protocolo = S("P-11");
    gFalharEnvio = true;
    EXPECT_THROW(Gerador(1, 11), EnException);
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(S("LOTERPSPROTOCOLO"), S("NUMEROLOTERPS = 11")));
    EXPECT_EQ(NumeroLote().toInt(), 8);
    gFalharEnvio = false;

    // A lot typed below the office's counter, which holds a later lot of another user's: the counter stays.
    Exec("update CFGESCRITORIO set NUMEROLOTE = 20 where CODIGOESCRIT = 1");
    gResposta.Protocolo = S("P-12");
    g = Gerador(1, 12);
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 12").toString(), S("P-12"))
        << g->GetMsgTreeLista()->Texto().toStdString();
    EXPECT_EQ(NumeroLote().toInt(), 20);
}

TEST_F(DbKalvoGerarArqRPSTest, AReservationLeftByAStoppedSendIsExplainedAndReleasedFromTheConsultation)
{
    // Lot 7 was being sent when the program was stopped an hour ago; lot 8 is being sent now by another user.
    Exec("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS, "
         "SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) values (1, 7, '', ?, '1', 'A', 1, 2), "
         "(1, 8, '', ?, '1', 'A', 3, 3)",
         {QDateTime::currentDateTime().addSecs(-3600), QDateTime::currentDateTime()});
    const auto consultar = [&](bool janela) {
        auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
        c->Configurar();
        c->Param(S("pCodigoEscrit")).SetAsInteger(1);
        c->Param(S("pNumeroLoteRPS")).SetAsString(S("7-8"));
        c->Param(S("pPastaDestino")).SetAsString(FPasta.path());
        nExecutarProcesso(*c, {.Interativo = janela});
        return c->GetMsgTreeLista()->Texto();
    };
    QString msgs = consultar(false);
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi reservado em"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("as notas 1 a 2 da série A foram recebidas"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 8 está reservado para um envio em andamento"))) << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 2) << "nothing is released without a window";

    Dialogs().Responder(S("Não"));
    consultar(true);
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 2);
    Dialogs().Responder(S("Sim"));
    msgs = consultar(true);
    EXPECT_TRUE(msgs.contains(S("A reserva do lote RPS nº 7 foi liberada."))) << msgs.toStdString();
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(S("LOTERPSPROTOCOLO"), S("NUMEROLOTERPS = 7")));
    EXPECT_TRUE(nDMSQLDataSet::PegarTemRegistro(S("LOTERPSPROTOCOLO"), S("NUMEROLOTERPS = 8")));
    // The number is free again: the next lot takes it.
    auto g = Gerador(2, 7);
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("P-2024-77"));
}

// Invoice 2 with three services of 100 and a discount of 10: the description and its items as the layouts read them.
// The lot number typed in "Consultar Lote de RPS" follows the office when its municipality issues NFS-e through an
// integrator: it stays only when the office's integrator answered for such a lot. Other offices keep what was typed.
TEST_F(DbKalvoGerarArqRPSTest, TheLotTypedInTheConsultationFollowsAnIntegratorOffice)
{
    auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
    c->Configurar();
    TnpqPowerParam &p = c->npqPowerParam();
    const auto escritorio = [&](int codigo) { p.AlterarValor(S("pCodigoEscrit"), QString::number(codigo)); };
    const auto lote = [&] { return c->Param(S("pNumeroLoteRPS")).GetAsString(); };
    const auto digitarLote = [&](const char *texto) { c->Param(S("pNumeroLoteRPS")).SetAsString(S(texto)); };

    escritorio(2);
    digitarLote("7");
    escritorio(1);
    EXPECT_EQ(lote(), S("7")) << "an office without an integrator keeps what was typed";

    Exec("update MUNICIPIO set INTEGRARNFSEAPITERC = 1");
    escritorio(2);
    digitarLote("7");
    escritorio(1);
    EXPECT_EQ(lote(), QString()) << "lot 7 was never sent through the integrator";
    digitarLote("7-9");
    escritorio(2);
    escritorio(1);
    EXPECT_EQ(lote(), S("7-9")) << "a list of lots is left as typed";
    Exec("insert into LOTERPSAPITERCEIROS (CODIGOESCRIT, NUMEROLOTERPS, SERIENS, NUMERONS, IDTOTAL) "
         "values (1, 7, 'A', 1, 1)");
    escritorio(2);
    digitarLote("7");
    escritorio(1);
    EXPECT_EQ(lote(), S("7"));
}

TEST_F(DbKalvoGerarArqRPSTest, DescriptionAndItemsOfAnInvoice)
{
    Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
         "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, OBSSERVNOTAITEM) values "
         "(1, 'A', 2, 2, 11, 2, 50, 100, 'março'), (1, 'A', 2, 3, 10, 1, 100, 100, null), "
         "(1, 'A', 2, 4, 12, 1, 10, 10, null)");
    Exec("update SERVICONOTA set OBSERVNOTA = 'Obs da nota', VALORIRRF = 1.5 where NUMERONS = 2");
    auto g = Gerador(2, 7);
    TnClientDataSet *notas = g->curCFGESCRITORIO();
    ASSERT_TRUE(notas->Locate(S("NUMERONS"), QVariantList{2}));
    g->CarregarCfgEscritorio();
    g->AbrirCurServicoNotaItem(1, S("A"), 2);
    const QString d = g->MontarDiscriminacao();
    EXPECT_TRUE(d.contains(S("11 - Folha março - R$ 100,00\r"))) << d.toStdString();
    EXPECT_TRUE(d.contains(S("Retenção IRRF: R$ 1,50\r"))) << d.toStdString();
    EXPECT_TRUE(d.endsWith(S("Obs da nota"))) << d.toStdString();
    EXPECT_FALSE(d.contains(S("\n")));
    const TnItemDiscriminacaoArray itens = g->GerarItensDiscriminacao();
    ASSERT_EQ(itens.size(), 3);
    QStringList descontos;
    for (const TnItemDiscriminacao &i : itens)
        descontos << i.DescontoIncondicionado.ToString(2);
    EXPECT_EQ(descontos, (QStringList{S("3.33"), S("3.33"), S("3.34")}));
    EXPECT_EQ(itens[1].ValorUnitarioDescontado.ToString(2), S("48.34")) << "(2 x 50 - 3.33) / 2";
    EXPECT_EQ(itens[0].ItemListaServico, S("1401"));
    EXPECT_EQ(g->ColunaBaseImpostos(), S("BASEISS"));
}

// The invoice cursor of a range: takers' contacts (telephone and fax typed as free text, every e-mail), the
// person's own data only where it lives in the client's municipality, the tax-base column and the office's nature
// of operation; invoices the joins drop are absent.
TEST_F(DbKalvoGerarArqRPSTest, ReadModelOfARange)
{
    const QVariant municipio =
        nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("min(CODIGOMUNICIPIO)"), S("SIGLAESTADO = 'SP'"));
    const QVariant codMunic =
        nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("CODIGOMUNIC"), S("CODIGOMUNICIPIO = ?"), {municipio});
    // Client 100: telephone, fax with a trunk zero and two e-mails (the second registered first on the list);
    // its person lives elsewhere. Client 103: no contact at all; its person lives in its municipality.
    Exec("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
         "(100, 1, 8, 'docs@padaria.com.br'), (100, 2, 0, '(11) 3333-4444'), (100, 3, 2, '011 98765-4321'), "
         "(100, 4, 7, 'contato@padaria.com.br'), (100, 5, 1, '(11) 91111-2222')");
    Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, SIGLAESTADO, CODIGOMUNIC, DDDFONE, NUMEROFONE, INSCRMUNIC) "
         "values (500, 'Pessoa Cem', 'RJ', 1, '21', '22223333', '900'), "
         "(503, 'Pessoa Cento e Três', 'SP', ?, '19', '32324455', '777')",
         {codMunic});
    Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = 500 where CODIGOPESSOAFIN = 100");
    Cliente(103, "Sem E-mail", true, "12345678000195");
    Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = 503 where CODIGOPESSOAFIN = 103");
    Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values (103, 1, 1, 7)");
    Nota(6);
    Exec("update SERVICONOTA set CODIGOCLIENTE = 103 where NUMERONS = 6");
    Exec("update SERVICONOTA set BASEISS = 100, BASEIRRF = 100 where NUMERONS = 1");
    Exec("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO) values "
         "(1, 'A', 1, 1), (1, 'A', 2, 2)");

    auto g = CriarDMNovoAs<TKalvoGerarArqRPS>(S(kGerador));
    g->Configurar();
    for (auto [a, v] : {std::pair{"pCodigoEscrit", 1}, {"pNumNotaInicio", 1}, {"pNumNotaFinal", 6}})
        g->Param(S(a)).SetAsInteger(v);
    g->Param(S("pSerieNF")).SetAsString(S("A"));
    g->AbrirCurCfgEscritorio();
    TnClientDataSet *n = g->curCFGESCRITORIO();
    QStringList lidas;
    for (n->First(); !n->Eof(); n->Next())
        lidas << n->FieldByName(S("NUMERONS"))->AsString();
    EXPECT_EQ(lidas, (QStringList{S("1"), S("2"), S("5"), S("6")})) << "3 lacks an address, 4 a contract";

    const QByteArray codMunicTexto = codMunic.toString().toUtf8();
    struct {
        int nota;
        const char *coluna, *valor;
    } casos[] = {
        {1, "EMAILCLIENTE", "docs@padaria.com.br;contato@padaria.com.br"},
        {1, "DDDFONECLIENTE", "11"},
        {1, "NUMEROFONECLIENTE", "33334444"},
        {1, "DDDFAXCLIENTE", "11"},
        {1, "NUMEROFAXCLIENTE", "987654321"},
        {1, "DDDFONEPESSOA", ""},
        {1, "INSCRMUNIC", "0"},
        {1, "INSCRMUNICPESSOACLIENTE", "900"},
        {1, "CODIGOEMPRESACLIENTE", ""},
        {1, "TOMADOR_RAZAO", "Padaria Pão & Cia"},
        {6, "EMAILCLIENTE", ""},
        {6, "DDDFONECLIENTE", "19"},
        {6, "NUMEROFONECLIENTE", "32324455"},
        {6, "DDDFAXCLIENTE", ""},
        {6, "DDDFONEPESSOA", "19"},
        {6, "NUMEROFONEPESSOA", "32324455"},
        {6, "SIGLAESTADOPESSOA", "SP"},
        {6, "CODIGOMUNICPESSOA", codMunicTexto.constData()},
        {6, "INSCRMUNIC", "777"},
        {5, "OPERACAO", "1"},
    };
    for (auto c : casos) {
        ASSERT_TRUE(n->Locate(S("NUMERONS"), QVariantList{c.nota}));
        TnField *f = n->FindField(S(c.coluna));
        ASSERT_TRUE(f) << c.coluna;
        EXPECT_EQ(f->IsNull() ? QString() : f->AsString(), S(c.valor)) << c.nota << " " << c.coluna;
    }
    EXPECT_EQ(TKalvoGerarArqRPS::EmailsPessoaFinanceiroRps(100), S("docs@padaria.com.br;contato@padaria.com.br"));
    EXPECT_EQ(TKalvoGerarArqRPS::EmailsPessoaFinanceiroRps(103), QString());
    // The tax base: the last positive of the first invoice's bases.
    EXPECT_EQ(n->Fields(g->ixItemBASEImpostos)->FieldName().toUpper(), S("BASEIRRF"));

    // The nature of operation: the complement's, unless the office has one of its own.
    g->AbrirCurServicoNotaComplem();
    ASSERT_TRUE(g->curSERVICONOTACOMPLEM()->Locate(S("NUMERONS"), QVariantList{2}));
    EXPECT_EQ(g->PegarNaturezaOperacao(), S("2"));
    Exec("update CFGESCRITORIO set NATUREZAOPERACAOMUNICIPIO = 3 where CODIGOESCRIT = 1");
    g->AbrirCurServicoNotaComplem();
    ASSERT_TRUE(g->curSERVICONOTACOMPLEM()->Locate(S("NUMERONS"), QVariantList{2}));
    EXPECT_EQ(g->PegarNaturezaOperacao(), S("3"));
}

// An office on system 97 that opted for Simples Nacional: the panel asks for gross revenue and annex, a missing start
// of activity stops the run before the generator runs, and the generator receives what the user typed.
TEST_F(DbKalvoGerarArqRPSTest, SimplesNacionalDataComeFromTheOfficeTables)
{
    TnRegistrar<TKalvoGeradorSimplesTeste> registro(S("TKalvoGeradorSimplesTeste"));
    TnGeradorNfseSubstituido substituto(97, S("TKalvoGeradorSimplesTeste"));
    gDadosSimples = {};
    gExecucoesSimples = 0;
    Exec("update CFGESCRITORIO set SISTEMANFSE = 97, OPTANTESIMPLESNACIONAL = '1' where CODIGOESCRIT = 1");

    TnDMPowerParam &f = Frente(1, 2);
    EXPECT_TRUE(f.Param(S("pReceitaBruta")).Visible());
    EXPECT_TRUE(f.Param(S("pAnexoEnqSimples")).Requerid());
    f.Param(S("pReceitaBruta")).SetAsString(S("12345,67"));
    f.Param(S("pAnexoEnqSimples")).SetAsString(S("III"));
    QString msgs = Rodar(f);
    EXPECT_TRUE(msgs.contains(S("É necessário informar a Data de Início de Atividade do escritório")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Por favor acesse o menu \"Cadastros / Empresas\""))) << msgs.toStdString();
    EXPECT_EQ(gExecucoesSimples, 0);

    // In the window, typed by the user: the fields appear when the office is left.
    Exec("update ESTAB set DATAINICIOATIV = '2019-04-01' where CODIGOEMPRESA = 1 and CODIGOESTAB = 1");
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
    TnFrmPowerParam frm(*p);
    frm.resize(1024, 768);
    frm.show();
    for (const auto &[alias, texto] : {std::pair{"pCodigoEscrit", S("1")},
                                       {"pSerieNF", S("A")},
                                       {"pNumNotaInicio", S("1")},
                                       {"pNumNotaFinal", S("2")},
                                       {"pPath", FPasta.path()},
                                       {"pReceitaBruta", S("12345,67")},
                                       {"pAnexoEnqSimples", S("III")}}) {
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        ASSERT_NE(ed, nullptr) << alias;
        EXPECT_TRUE(ed->isVisible()) << alias;
        ed->setText(texto);
        emit ed->editingFinished();
    }
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS")) {
        QCoreApplication::processEvents();
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/gerar-rps-simples.png"));
    }
    // The stand-in generator writes no lot: the run ends, saying nothing was written.
    const TnResultadoExecucao r = frm.Executar();
    EXPECT_EQ(r.Status, TnStatusExecucao::Concluido)
        << r.Mensagem.toStdString() << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(gExecucoesSimples, 1) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(gDadosSimples.ReceitaBruta, Dec("12345.67"));
    EXPECT_EQ(gDadosSimples.AnexoEnqSimples, S("III"));
    EXPECT_EQ(gDadosSimples.DataInicioAtividade, QDate(2019, 4, 1));

    // Not an optant, or on a system whose lot does not carry them: nothing asked, nothing handed over.
    for (const char *ajuste : {"update CFGESCRITORIO set OPTANTESIMPLESNACIONAL = '0'",
                               "update CFGESCRITORIO set OPTANTESIMPLESNACIONAL = '1', SISTEMANFSE = 1"}) {
        SCOPED_TRACE(ajuste);
        Exec(ajuste);
        gDadosSimples = {};
        TnDMPowerParam &g = Frente(1, 2);
        EXPECT_FALSE(g.Param(S("pReceitaBruta")).Visible());
        EXPECT_FALSE(g.Param(S("pAnexoEnqSimples")).Requerid());
    }
    Exec("update CFGESCRITORIO set OPTANTESIMPLESNACIONAL = '0', SISTEMANFSE = 97");
    Rodar(Frente(1, 2));
    EXPECT_EQ(gExecucoesSimples, 2);
    EXPECT_TRUE(gDadosSimples.AnexoEnqSimples.isEmpty());

    // A fiscal module's service, when installed, answers instead and suggests its last computation.
    SetEscritorioSimplesNacional([](int, TnEscritorioSimplesNacionalDados &d) {
        d.ReceitaBruta = Dec("98765.40");
        d.AnexoEnqSimples = S("V");
        d.DataInicioAtividade = QDate(2020, 1, 2);
        return true;
    });
    TnDMPowerParam &h = Frente(1, 2);
    SetEscritorioSimplesNacional({});
    EXPECT_EQ(h.Param(S("pReceitaBruta")).GetAsDecimal(), Dec("98765.40"));
    EXPECT_EQ(h.Param(S("pAnexoEnqSimples")).GetAsString(), S("V"));
    EXPECT_TRUE(h.GetMsgTreeLista()->Texto().contains(
        S("Valores do Simples Nacional foram sugeridos automaticamente de acordo com a última apuração efetuada no "
          "módulo Fiscal")));
}

TEST_F(DbKalvoGerarArqRPSTest, SeriesIsBoundNotSpliced)
{
    TnDMPowerParam &f = Frente(1, 1, "B'1");
    const QString msgs = Rodar(f);
    EXPECT_TRUE(msgs.contains(S("foi recebido com sucesso"))) << msgs.toStdString();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "SERIERPSORIGINAL", "NUMEROLOTERPS = 7").toString(), S("B'1"));
}

// The same request from the command line: "--run TKalvoDPGerarArqRPSBase" with the panel's values.
TEST_F(DbKalvoGerarArqRPSTest, CommandLineRunSendsTheLot)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    const QString banco = TempPath() + S("/cli.sqlite");
    Exec("vacuum into ?", {banco});
    const TnSaidaLinhaComando r = nRodarLinhaComando(
        banco,
        {S("--user"), S("admin"), S("--run"), S("TKalvoDPGerarArqRPSBase"), S("--param"), S("pCodigoEscrit=1"),
         S("--param"), S("pSerieNF=A"), S("--param"), S("pNumNotaInicio=1"), S("--param"), S("pNumNotaFinal=2"),
         S("--param"), S("pLote=7"), S("--param"), S("pPath=") + FPasta.path()},
        "senha-de-teste");
    Con().Open(TestParams());
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    EXPECT_TRUE(QString(r.out + r.err).contains(S("O lote RPS nº 7 foi recebido com sucesso")))
        << QString(r.out + r.err).toStdString();
    EXPECT_TRUE(QFileInfo(gUltimoArquivo).exists());
}

#include "DbKalvoGerarArqRPSTest.moc"
