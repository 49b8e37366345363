// The generation bridge of the object-model providers as the front end runs it (the factory's bridge with the
// system's providers): the RPS record sets as a provider reads them, the provider's lot filed, sent, protocolled and
// handed to the consultation; answers with NFS-e, errors or nothing, a file-only run, generator errors and a lot
// number another user holds.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/nfse/core/KalvoDPGerarArqRpsObj.h"
#include "billing/nfse/core/KalvoGerarArqRPS.h"
#include "billing/nfse/core/KalvoNFSeFactory.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Literal.h"
#include "framework/modules/LinhaComando.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace KalvoGerarNotaTeste;

namespace
{
// What the providers saw and answer.
struct TnProvedoresTeste {
    // Each Exec of the generator starts this list again, so after a run that makes several lots it
    // holds the RPS of the last lot alone.
    QList<QMap<QString, QString>> Rps; // every field of every RPS row, as text
    QStringList Itens;                 // "rps: qty x unit = code | description" of each RPS's own items
    // Copied into each answer of the generator; the lot text in it is always replaced, while
    // errors, warnings and the file extension pass through as the test set them.
    TnGeradorLoteResponse Gerado;
    int Maximo = 0; // RPS per lot; 0: no limit
    QStringList CertificadosEnviados;
    int Transmissoes = 0;
    // Request of the latest transmission, kept after the run so that a test can check the number,
    // count and text that were sent.
    TnTransmitidorLoteRequest Enviado;
    TnTransmitidorLoteResponse Resposta;
};
// The providers are registered by class name and built by the registry, so a test has no handle on
// the instances; they reach its data through this pointer. SetUp points it at the fixture's own
// record and TearDown clears it.
TnProvedoresTeste *gP = nullptr;
// System 134's providers, whose system has no lot consultation.
const char *kGerador = "TnGeradorLoteRLZ";
const char *kTransmissor = "TnTransmitidorLoteRLZ";

QString TextoCampo(TnField *f)
{
    // Tested before the type, so a null amount gives an empty text and not "0.00". The first test
    // relies on the difference: ServicoValorIssRetido is expected empty, ServicoValorIncondicional
    // of the second RPS "0.00".
    if (f->IsNull())
        return QString();
    if (f->DataType() == TnFieldType::Decimal)
        return f->AsDecimal().ToString(2);
    if (f->DataType() == TnFieldType::Boolean)
        return f->AsBoolean() ? S("S") : S("N");
    if (f->DataType() == TnFieldType::DateTime)
        return f->AsDateTime().toString(S("yyyy-MM-dd"));
    return f->AsString();
}

// Generator that records what it was given and answers a small lot built from it. The lot text
// carries the lot number and the RPS numbers, so a file or a request shows which run and which RPS
// it came from.
class TnGeradorTeste : public TnGeradorLote
{
  public:
    int PegarQtdeMaximaRps() override { return gP->Maximo; }
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override
    {
        // Emptied first because one run may call Exec more than once: a lot built again under a
        // new number, or one lot per RPS.
        gP->Rps.clear();
        gP->Itens.clear();
        TnClientDataSet &rps = *req.CdsRps;
        TnMapperItensNota &mi = *req.MapperItensNota;
        QStringList numeros;
        // Moving this cursor is what selects the items: the inner loop sets no filter, so the
        // expected item list holds only if the item set follows the current RPS row.
        for (rps.First(); !rps.Eof(); rps.Next()) {
            QMap<QString, QString> linha;
            for (int i = 0; i < rps.FieldCount(); ++i)
                linha.insert(rps.Fields(i)->FieldName(), TextoCampo(rps.Fields(i)));
            gP->Rps << linha;
            numeros << req.MapperRps->IdentificacaoRpsNumero->AsString();
            TnClientDataSet &it = *req.CdsItensNota;
            // The number printed comes from the item row and not from the RPS, so an item shown
            // under the wrong RPS would appear in the list with its own invoice number.
            for (it.First(); !it.Eof(); it.Next())
                gP->Itens << S("%1: %2 x %3 = %4 | %5")
                                 .arg(mi.NumeroNS->AsInteger())
                                 .arg(mi.Quantidade->AsDecimal().ToString(2), mi.ValorUnitario->AsDecimal().ToString(2),
                                      mi.ItemListaServico->AsString(), mi.Descricao->AsString());
        }
        // Works on a copy, so the lot text of one call does not stay in the answer prepared by the
        // test.
        TnGeradorLoteResponse r = gP->Gerado;
        // The loop has run to the end; going back to the first row makes the lot number be read
        // from a definite row.
        rps.First();
        // The "ç" is there for the encoding check: it takes two bytes in UTF-8, so a file written
        // in a one-byte encoding would not read back equal.
        r.LoteGerado = S("<lote numero=\"%1\" rps=\"%2\">ç</lote>")
                           .arg(req.MapperRps->NumeroLote->AsInteger())
                           .arg(numeros.join(u','));
        return r;
    }
};

// Transmitter that sends nothing: it counts the call, keeps the certificate and the request, and
// returns the answer the test prepared.
class TnTransmissorTeste : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override
    {
        ++gP->Transmissoes;
        // Kept as a list, one entry per call, since the order matters: the first lot of a run goes
        // with an empty certificate and the next with the one the answer named.
        gP->CertificadosEnviados << req.Certificado;
        gP->Enviado = req;
        // The copied request outlives the call, so the pointers to the caller's objects are
        // dropped from it.
        gP->Enviado.CfgNfse = nullptr;
        gP->Enviado.Progresso = nullptr;
        return gP->Resposta;
    }
};

// NFS-e answered for one RPS. The invoice number and the series "A" tie it to the invoice it is
// stored on, so Nfse("902", 2) must end up on the complement of invoice 2.
TnNfseResumo Nfse(const char *numero, int rps)
{
    TnNfseResumo n;
    n.NfseNumero = S(numero);
    n.NumeroNS = rps;
    n.SerieNS = S("A");
    n.CodigoVerif = S("CV-") + S(numero);
    n.DataEmissao = QDateTime(QDate(2024, 3, 16), QTime(9, 30));
    return n;
}

// Decodes as UTF-8 whatever was written. A file that does not exist gives an empty text, so the
// comparison in the test fails there.
QString Ler(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Prepares an office of system 134 with two billed invoices, 1 for the bakery and 2 for José, and
// puts the test providers under the names the factory looks up. Each test changes a few rows or
// answers and calls Gerar.
class DbKalvoGerarArqRpsObjTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        // A fatal assertion or a skip in the base SetUp only leaves that function, so it has to be
        // checked here before the database is touched.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(FPasta.isValid());
        // The stand-ins take the place of the system's real providers.
        FGeradorReal = std::make_unique<TnProvedorNfseSuspenso<TnGeradorLote>>(S(kGerador));
        FTransmissorReal = std::make_unique<TnProvedorNfseSuspenso<TnTransmitidorLote>>(S(kTransmissor));
        // Registered after the real providers of the same names are suspended; TearDown undoes the
        // two steps in the opposite order.
        FG = std::make_unique<TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorTeste>>(S(kGerador));
        FT = std::make_unique<TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmissorTeste>>(S(kTransmissor));
        gP = &FProvedores;
        // Default answer: the lot is accepted with a protocol and names the certificate used.
        // Tests that want NFS-e or errors alone clear the protocol first.
        FProvedores.Resposta.Protocolo = S("PROT-76");
        FProvedores.Resposta.CertificadoUtilizado = S("cert-escritorio");
        FProvedores.Resposta.Conteudo = S("<resposta/>");

        Exec("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'Rua')");
        // The registrations and the CEP are stored with punctuation on purpose: the provider must
        // get digits only, '12.345-6' arriving as "123456" and '01001-000' as "01001000".
        Exec("update ESTAB set CODIGOTIPOLOGRAD = 1, INSCRFEDERAL = '11.222.333/0001-81', INSCRMUNIC = '12.345-6', "
             "INSCRESTAD = '110.042.490.114', ENDERECOESTAB = 'das Flores', NUMENDERESTAB = '12', "
             "BAIRROENDERESTAB = 'Centro', CEPENDERESTAB = '01001-000' where CODIGOEMPRESA = 1");
        Exec("update MUNICIPIO set CODIGORAIS = 3550308 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
        Exec("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES) values (1, 'Provedor', 'Ambiente=1')");
        // The last lot used is 6, so the tests start with 7. The two flags differ to show both
        // outcomes: '1' reaches the provider as "S" and '2' as "N".
        Exec("update CFGESCRITORIO set SISTEMANFSE = 134, CODIGOCFGNFSE = 1, NUMEROLOTE = 6, NATUREZAOPERACAO = 1, "
             "OPTANTESIMPLESNACIONAL = '1', INCENTIVADORCULTURAL = '2', ALIQUOTAISSPADRAO = 2.5 "
             "where CODIGOESCRIT = 1");
        Exec("update SERVICOESCRIT set CODIGOMUNICIPAL = '1401' where CODIGOSERVICOESCRIT = 10");
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco')");
        Exec("insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Avenida')");
        Exec("insert into LOGRADORO (CODIGOLOGRADORO, CODIGOTIPOLOGRADORO, NOMELOGRADORO) values (1, 1, 'Paulista')");
        Exec("insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Bela Vista')");
        // The municipality's key is looked up by state and code, because the address row needs it
        // and its value is not fixed here.
        const QVariant municipio = nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("CODIGOMUNICIPIO"),
                                                                  S("SIGLAESTADO = 'SP' and CODIGOMUNIC = 100"));
        Exec("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, CODIGOBAIRRO, CODIGOMUNICIPIO, SIGLAESTADO, CEP, "
             "COMPLEMENTO) values (1, 1, 1, ?, 'SP', '01310-100', 'Conjunto 5')",
             {municipio});
        Cliente(100, "Padaria Pão & Cia", true, "12345678000195", 2);
        Cliente(101, "José da Silva", true, "11144477735", 1);
        Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values "
             "(100, 1, 1, 1000), (101, 1, 1, 0)");
        // The bakery has a telephone and two e-mails; José none, but his person has a phone in his municipality.
        Exec("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
             "(100, 1, 7, 'contato@padaria.com.br'), (100, 2, 0, '(11) 3333-4444'), (100, 3, 8, 'nfe@padaria.com.br')");
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, SIGLAESTADO, CODIGOMUNIC, DDDFONE, NUMEROFONE) values "
             "(501, 'José da Silva', 'SP', 100, '11', '5555-1234')");
        // Links the customer to the person that has the telephone. José has no contact row, so
        // "11" and "55551234" can only come from this person.
        Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = 501 where CODIGOPESSOAFIN = 101");
        Fixo(100, 10, "1500.00");
        Fixo(101, 10, "800.00");
        // Runs the billing, which creates the invoices and their complements. The statements after
        // it add to those rows and would find nothing to change if they came earlier.
        const TnResultadoExecucao r = Rodar();
        ASSERT_EQ(Qtd("SERVICONOTA"), 2) << r.Mensagem.toStdString() << Mensagens().join(u'\n').toStdString();
        ASSERT_EQ(Qtd("SERVICONOTACOMPLEM"), 2);
        // The expectations take invoice 1 to be the bakery's; this stops the test here if the
        // billing numbered the invoices in another order.
        const int cliente1 = Valor("SERVICONOTA", "CODIGOCLIENTE", "NUMERONS = 1").toInt();
        ASSERT_EQ(cliente1, 100);
        // The bakery's invoice also bills a payroll service and a discount of 20.00.
        Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
             "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values "
             "(1, 'A', 1, 8, 11, 2, 250, 500), (1, 'A', 1, 9, 12, 1, 20, 20)");
        // The net value follows from this: 1500.00 - 22.50 = 1477.50. The invoice's own total is
        // left alone, so the provider still reads 1500.00 for the services although items of 500
        // and 20 were added.
        Exec("update SERVICONOTA set VALORIRRF = 22.50 where NUMERONS = 1");
    }
    void TearDown() override
    {
        // The generator goes first, while the providers it may hold are still registered. Then the
        // test providers are removed before the real ones come back, and gP is cleared once
        // nothing can use it.
        FGerador.reset();
        FT.reset();
        FG.reset();
        FTransmissorReal.reset();
        FGeradorReal.reset();
        gP = nullptr;
        DbGerarNotaBase::TearDown();
    }
    // The condition goes into the query as written, so it has to be a complete SQL expression.
    static QVariant Valor(const char *tabela, const char *campo, const char *cond)
    {
        return nDMSQLDataSet::PegarValorCampo(S(tabela), S(campo), S(cond));
    }
    // What the front end does with a request: the factory's generator of the office's system, given the system,
    // the sending choice and the panel's values, run; answers its messages.
    QString Gerar(int inicio, int fim, int lote, bool somenteArquivo = false, int sistema = 134)
    {
        // Each call makes a new generator and drops the previous one; what carries over between
        // runs of a test is the database, the folder and FProvedores.
        FGerador = TnNfseFactory::CriarDPGerarLote(sistema, somenteArquivo);
        auto *base = dynamic_cast<TKalvoGerarArqRPS *>(FGerador.get());
        EXPECT_NE(base, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // above and the run is left here before the null pointer is used.
        if (!base)
            return QString();
        // The system and the sending choice are set before Configurar; the parameters are filled
        // after it, as in the ABRASF run further down.
        base->FSistemaNFSe = sistema;
        base->FIgnorarEnvio = somenteArquivo;
        FGerador->Configurar();
        // Only the first element names the pair type; the others take it from there, so that one
        // must stay spelled out if the list changes.
        for (auto [a, v] :
             {std::pair{"pCodigoEscrit", 1}, {"pNumNotaInicio", inicio}, {"pNumNotaFinal", fim}, {"pLote", lote}})
            FGerador->Param(S(a)).SetAsInteger(v);
        FGerador->Param(S("pSerieNF")).SetAsString(S("A"));
        FGerador->Param(S("pPath")).SetAsString(FPasta.path());
        FGerador->Executar();
        return FGerador->GetMsgTreeLista()->Texto();
    }
    // Sorted by name, so two listings of an unchanged folder compare equal.
    QStringList Arquivos() const { return QDir(FPasta.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir FPasta;
    TnProvedoresTeste FProvedores;
    std::unique_ptr<TnProvedorNfseSuspenso<TnGeradorLote>> FGeradorReal;
    std::unique_ptr<TnProvedorNfseSuspenso<TnTransmitidorLote>> FTransmissorReal;
    std::unique_ptr<TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorTeste>> FG;
    std::unique_ptr<TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmissorTeste>> FT;
    std::unique_ptr<TnDMPowerParam> FGerador;
};
} // namespace

TEST_F(DbKalvoGerarArqRpsObjTest, RecordSetsOfALotAsTheProviderReadsThem)
{
    // Invoices 1 and 2 in lot 7, the number after the 6 stored for the office.
    const QString msgs = Gerar(1, 2, 7);
    ASSERT_EQ(FProvedores.Rps.size(), 2) << msgs.toStdString();
    // The rps column is the position in the list, from 0, so 0 is invoice 1. Every value is
    // written as TextoCampo gives it.
    struct {
        int rps;
        const char *campo, *valor;
    } casos[] = {
        {0, "NumeroLote", "7"},
        {0, "IdentificacaoRpsNumero", "1"},
        {0, "IdentificacaoRpsSerie", "A"},
        {0, "IdentificacaoRpsTipo", "1"},
        {0, "DataEmissao", "2024-03-15"},
        {0, "NaturezaOperacao", "1"},
        {0, "OptanteSimplesNacional", "S"},
        {0, "IncentivadorCultural", "N"},
        {0, "Status", "S"},
        {0, "ServicoValorServicos", "1500.00"},
        {0, "ServicoBaseCalculo", "1500.00"},
        {0, "ServicoValorIr", "22.50"},
        {0, "ServicoValorLiquidoNfse", "1477.50"},
        {0, "ServicoIssRetido", "N"},
        {0, "ServicoValorIssRetido", ""},
        {0, "ServicoAliquota", "2.50"},
        {0, "ServicoValorIncondicional", "20.00"},
        {0, "ServicoItemListaServico", "1401"},
        {0, "ServicoCodigoMunicipio", "3550308"},
        {0, "ServicoVISTAPRAZO", "3"},
        {0, "DataVencimento", "2024-03-25"},
        {0, "PrestadorCnpj", "11222333000181"},
        {0, "PrestadorInscricaoMunicipal", "123456"},
        {0, "PrestadorInscricaoEstadual", "110042490114"},
        {0, "PrestadorCEP", "01001000"},
        {0, "PrestadorEnderecoTipoLogradouro", "Rua"},
        {0, "PrestadorEnderecoLogradouro", "das Flores"},
        {0, "PrestadorUF", "SP"},
        {0, "PrestadorCodigoRAIS", "3550308"},
        {0, "CodigoCliente", "100"},
        {0, "TomadorInscrFederalTipo", "2"},
        {0, "TomadorInscrFederal", "12345678000195"},
        {0, "TomadorRazaoSocial", "Padaria Pao & Cia"},
        {0, "TomadorEndereco", "Avenida Paulista"},
        {0, "TomadorEnderecoTipoLogradouro", "Avenida"},
        {0, "TomadorEnderecoNumero", "1000"},
        {0, "TomadorEnderecoComplemento", "Conjunto 5"},
        {0, "TomadorEnderecoBairro", "Bela Vista"},
        {0, "TomadorEnderecoCodigoMunicipio", "3550308"},
        {0, "TomadorEnderecoUf", "SP"},
        {0, "TomadorEnderecoCep", "01310100"},
        {0, "TomadorContatoDDD", "11"},
        {0, "TomadorContatoTelefone", "33334444"},
        {0, "TomadorEmail", "contato@padaria.com.br;nfe@padaria.com.br"},
        {0, "TemRPSSubstituido", "N"},
        {1, "IdentificacaoRpsNumero", "2"},
        {1, "CodigoCliente", "101"},
        {1, "TomadorInscrFederalTipo", "1"},
        {1, "TomadorInscrFederal", "11144477735"},
        {1, "TomadorEnderecoNumero", "0"},
        {1, "TomadorEmail", ""},
        {1, "TomadorContatoDDD", "11"},
        {1, "TomadorContatoTelefone", "55551234"},
        {1, "ServicoValorServicos", "800.00"},
        {1, "ServicoValorIncondicional", "0.00"},
        {1, "IxCurEscritorio", "2"},
    };
    for (auto c : casos) {
        // The field's presence is checked on its own, since value() answers an empty text for a
        // missing key, which would pass as a match for rows that expect one, such as José's
        // e-mail.
        ASSERT_TRUE(FProvedores.Rps[c.rps].contains(S(c.campo))) << c.campo;
        EXPECT_EQ(FProvedores.Rps[c.rps].value(S(c.campo)), S(c.valor)) << "RPS " << c.rps << " " << c.campo;
    }
    EXPECT_TRUE(FProvedores.Rps[0].value(S("ServicoDiscriminacao")).contains(S("Retenção IRRF: R$ 22,50")));
    // Each RPS sees its own items: the discount of 20.00 is shared over the billed services, not an item.
    EXPECT_EQ(FProvedores.Itens,
              (QStringList{S("1: 1.00 x 1500.00 = 1401 | 10 - Honorários "), S("1: 2.00 x 250.00 = 1401 | 11 - Folha "),
                           S("2: 1.00 x 800.00 = 1401 | 10 - Honorários ")}));

    // The provider's lot filed as UTF-8, sent with its number, protocolled and consulted with the same certificate.
    EXPECT_TRUE(Arquivos().contains(S("Lote_RPS_7.xml"))) << Arquivos().join(u' ').toStdString();
    // Compares the whole content, so it also proves that both RPS went into a single lot.
    EXPECT_EQ(Ler(FPasta.filePath(S("Lote_RPS_7.xml"))), S("<lote numero=\"7\" rps=\"1,2\">ç</lote>"));
    EXPECT_EQ(FProvedores.Transmissoes, 1);
    EXPECT_EQ(FProvedores.Enviado.NumeroLote, 7);
    EXPECT_EQ(FProvedores.Enviado.QtdeRPSGerados, 2);
    EXPECT_EQ(FProvedores.Enviado.Lote, S("<lote numero=\"7\" rps=\"1,2\">ç</lote>"));
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                                "recebimento é PROT-76.")))
        << msgs.toStdString();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "CODIGOESCRIT = 1 and NUMEROLOTERPS = 7").toString(),
              S("PROT-76"));
    // Moved from 6 to 7: the number of the lot sent is now the office's last one.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);
    // The consultation follows the accepted lot (this system has none to offer).
    EXPECT_TRUE(msgs.contains(S("Consulta de Lote RPS não está disponível para o sistema NFSe associado ao escritório "
                                "informado.")))
        << msgs.toStdString();
    EXPECT_TRUE(Arquivos().contains(S("Envio_Lote_7_Retorno.xml")));
}

// Takers of the municipality 4204202: the special regime goes only as "0" and the provider's municipal registration
// without its leading zeros.
TEST_F(DbKalvoGerarArqRpsObjTest, TakersOfMunicipality4204202)
{
    // Both customers share the one address set up in SetUp, so changing this municipality's code
    // moves both.
    Exec("update MUNICIPIO set CODIGORAIS = 4204202 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
    Exec("update ESTAB set INSCRMUNIC = '0012345' where CODIGOEMPRESA = 1");
    Exec("update SERVICONOTACOMPLEM set REGIMEESPECIALTRIBUTACAO = 0 where NUMERONS = 1");
    Exec("update SERVICONOTACOMPLEM set REGIMEESPECIALTRIBUTACAO = 3 where NUMERONS = 2");
    const QString msgs = Gerar(1, 2, 7);
    ASSERT_EQ(FProvedores.Rps.size(), 2) << msgs.toStdString();
    // The value 0 arrives as "0", while the 3 of the second RPS arrives as the empty text
    // TextoCampo gives for a null field.
    EXPECT_EQ(FProvedores.Rps[0].value(S("RegimeEspecialTributacao")), S("0"));
    EXPECT_EQ(FProvedores.Rps[1].value(S("RegimeEspecialTributacao")), QString());
    EXPECT_EQ(FProvedores.Rps[0].value(S("PrestadorInscricaoMunicipal")), S("12345"));
}

// An office with a nature of operation of its own: every RPS takes it, whatever the complements hold, in the
// provider's record set as in the ABRASF lot.
TEST_F(DbKalvoGerarArqRpsObjTest, TheOfficesNatureOfOperationReplacesTheComplements)
{
    // First run without the office's own nature, to show that the complement's 2 does reach the
    // provider; only then does the 4 in the second run prove a replacement.
    Exec("update SERVICONOTACOMPLEM set NATUREZAOPERACAO = 2 where NUMERONS = 2");
    Gerar(1, 2, 7);
    ASSERT_EQ(FProvedores.Rps.size(), 2);
    EXPECT_EQ(FProvedores.Rps[1].value(S("NaturezaOperacao")), S("2"));

    Exec("update CFGESCRITORIO set NATUREZAOPERACAOMUNICIPIO = 4 where CODIGOESCRIT = 1");
    Gerar(1, 2, 8);
    ASSERT_EQ(FProvedores.Rps.size(), 2);
    EXPECT_EQ(FProvedores.Rps[0].value(S("NaturezaOperacao")), S("4"));
    EXPECT_EQ(FProvedores.Rps[1].value(S("NaturezaOperacao")), S("4"));

    // Created by class name, past the factory and the providers, so the ABRASF lot is checked by
    // the text of its file.
    auto w = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSAbrasf"));
    w->Configurar();
    for (auto [a, v] : {std::pair{"pCodigoEscrit", "1"},
                        {"pSerieNF", "A"},
                        {"pNumNotaInicio", "1"},
                        {"pNumNotaFinal", "2"},
                        {"pLote", "9"}})
        w->Param(S(a)).SetAsString(S(v));
    w->Param(S("pPath")).SetAsString(FPasta.path());
    w->Executar();
    const QString lote = Ler(FPasta.filePath(S("Lote_RPS_9.xml")));
    // One element per RPS, so two occurrences mean that both invoices took the 4.
    EXPECT_EQ(lote.count(S("<NaturezaOperacao>4</NaturezaOperacao>")), 2)
        << lote.toStdString() << w->GetMsgTreeLista()->Texto().toStdString();
}

// What the answer brings decides what is stored; a file-only run sends nothing; generator errors write nothing.
TEST_F(DbKalvoGerarArqRpsObjTest, AnswersFileOnlyRunsAndGeneratorErrors)
{
    // NFS-e without a protocol: stored on the complements, no protocol row, no consultation.
    FProvedores.Resposta.Protocolo.clear();
    // An answer with two NFS-e for invoices 1 and 2. The steps of this test build on each other:
    // lot numbers, rows and files of one remain for the next.
    FProvedores.Resposta.NfseGeradas = {Nfse("901", 1), Nfse("902", 2)};
    QString msgs = Gerar(1, 2, 7);
    EXPECT_TRUE(msgs.contains(S("O sistema da prefeitura gerou 2 Nfs-e a partir do lote RPS enviado")))
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("902"));
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    EXPECT_FALSE(msgs.contains(S("Consulta de Lote RPS")));

    // Errors only: listed under one error line, nothing recorded, the lot number stays used.
    FProvedores.Resposta.NfseGeradas.clear();
    FProvedores.Resposta.Erros = {S("E10 - RPS já informado"), S("E22 - Inscrição inválida")};
    msgs = Gerar(1, 2, 8);
    EXPECT_TRUE(msgs.contains(S("O sistema da prefeitura retornou alguns erros referente ao lote RPS enviado")));
    EXPECT_TRUE(msgs.contains(S("E22 - Inscrição inválida")));
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    // 8 although the lot was refused by the city's system: a number that was sent is not given out
    // again.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 8);

    // Another user holds lot 9: the provider builds the lot again with 10.
    Exec("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS) values "
         "(1, 9, '', CURRENT_TIMESTAMP, '1')");
    FProvedores.Resposta.Erros.clear();
    FProvedores.Resposta.Protocolo = S("PROT-10");
    // Asks for 9, which the row inserted above already holds though its protocol is empty; the run
    // moves on to 10. The file and the request must both carry 10, which shows that the lot was
    // built anew and not just renamed.
    msgs = Gerar(1, 1, 9);
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 9 já está em uso; o lote foi gerado com o nº 10.")))
        << msgs.toStdString();
    EXPECT_EQ(Ler(FPasta.filePath(S("Lote_RPS_10.xml"))), S("<lote numero=\"10\" rps=\"1\">ç</lote>"));
    EXPECT_EQ(FProvedores.Enviado.NumeroLote, 10);
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 10").toString(), S("PROT-10"));

    // The generator's errors: the run is refused, nothing written or sent, and no number is spent.
    const int transmissoes = FProvedores.Transmissoes;
    // Earlier steps have already sent lots and left files, so the check is against this count and
    // listing and not against zero.
    const QStringList antes = Arquivos();
    FProvedores.Gerado.Erros = {S("Código de serviço não aceito pelo provedor")};
    FProvedores.Gerado.Avisos = {S("Telefone ignorado")};
    msgs = Gerar(1, 2, 11);
    // The generator's text names no RPS; the message is expected with the series and number of
    // invoice 2, the last of the lot.
    EXPECT_TRUE(msgs.contains(S("RPS \"A 2\": Código de serviço não aceito pelo provedor"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Telefone ignorado")));
    EXPECT_TRUE(msgs.contains(S("Lote RPS não gerado.")));
    EXPECT_EQ(FProvedores.Transmissoes, transmissoes);
    EXPECT_EQ(Arquivos(), antes);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 10) << "no number spent";
    // Looks for a row of any kind, so a reservation of lot 11 left without a protocol would also
    // fail here.
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(S("LOTERPSPROTOCOLO"), S("NUMEROLOTERPS = 11")));

    // A provider that takes one RPS per lot: two lots in one run, the second sent with the certificate the first
    // one used.
    FProvedores.Gerado = {};
    // With one RPS per lot, invoice 1 goes in lot 12 and invoice 2 in lot 13. The errors were
    // cleared just before, or the run would be refused again.
    FProvedores.Maximo = 1;
    FProvedores.CertificadosEnviados.clear();
    msgs = Gerar(1, 2, 12);
    EXPECT_EQ(FProvedores.CertificadosEnviados, (QStringList{QString(), S("cert-escritorio")})) << msgs.toStdString();
    // Lot 13 starts at invoice 2, which shows that the second lot holds the second RPS.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "NUMERONSINICIO", "NUMEROLOTERPS = 13").toInt(), 2);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 13);
    FProvedores.Maximo = 0;

    // Only the file: the generator's extension, no sending, no reservation left behind.
    FProvedores.Gerado = {};
    // Given without a dot; the file is expected as Lote_RPS_14.txt in place of the .xml of the
    // other runs.
    FProvedores.Gerado.ExtensaoArquivo = S("txt");
    const int enviados = FProvedores.Transmissoes;
    msgs = Gerar(1, 2, 14, true);
    EXPECT_TRUE(Arquivos().contains(S("Lote_RPS_14.txt"))) << msgs.toStdString();
    EXPECT_EQ(FProvedores.Transmissoes, enviados);
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(S("LOTERPSPROTOCOLO"), S("NUMEROLOTERPS = 14")));
    // The number is spent even though nothing was sent, unlike the run with generator errors,
    // which left the counter as it was.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 14);
}

// System 159's integrator API takes each RPS itself (one per lot, no lot file): each is reported as sent through it.
TEST_F(DbKalvoGerarArqRpsObjTest, TheIntegratorApiReportsEachRpsItTook)
{
    // The stand-in takes the place of the system's real generator.
    TnProvedorNfseSuspenso<TnGeradorLote> real(S("TnGeradorLoteTecnoSpeed"));
    // Both are local objects and are destroyed in reverse order, so this registration ends before
    // the suspended generator returns, as in TearDown.
    TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorTeste> g(S("TnGeradorLoteTecnoSpeed"));
    // The sending choice is on, yet no file and no transmission by the test transmitter is
    // involved. Maximo is still 0 here, so the split into lots 7 and 8 does not come from the
    // generator's own limit.
    const QString msgs = Gerar(1, 2, 7, false, 159);
    for (const char *m : {"RPS número 1 série A enviado para prefeitura por meio da API de integração. Para acompanhar "
                          "o status da NFS-e, consulte o lote 7 através do menu: Arquivos/Consultar Lote de RPS",
                          "RPS número 2 série A enviado para prefeitura por meio da API de integração. Para acompanhar "
                          "o status da NFS-e, consulte o lote 8 através do menu: Arquivos/Consultar Lote de RPS"})
        EXPECT_TRUE(msgs.contains(S(m))) << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("Arquivo gerado com sucesso")));
    EXPECT_TRUE(Arquivos().isEmpty()) << Arquivos().join(u' ').toStdString();
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 8);
}

TEST_F(DbKalvoGerarArqRpsObjTest, FactoryGivesTheBridgeItsProvidersAndTheDebugLineNamesThem)
{
    // Only creation is tested: the bridge is neither configured nor run, and its providers must
    // already be there.
    auto p = TnNfseFactory::CriarDPGerarLote(134, false);
    auto *b = dynamic_cast<TKalvoDPGerarArqRpsObj *>(p.get());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->GeradorLote(), nullptr);
    EXPECT_NE(b->TransmitidorLote(), nullptr);
    // The line names the providers by their registered names, so it reads the same with the test
    // classes in their place.
    EXPECT_EQ(TnNfseFactory::UltimaLinhaLog(),
              S("Rotina geração lote rps: TKalvoDPGerarArqRPSObj, TnGeradorLoteRLZ, TnTransmitidorLoteRLZ"));

    // System 159's generator, the stand-in in the real one's place, takes the RPS without a transmitter.
    TnProvedorNfseSuspenso<TnGeradorLote> real(S("TnGeradorLoteTecnoSpeed"));
    TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorTeste> g(S("TnGeradorLoteTecnoSpeed"));
    // Replaces the first bridge and destroys it, so b is taken again from the new object before it
    // is used.
    p = TnNfseFactory::CriarDPGerarLote(159, false);
    b = dynamic_cast<TKalvoDPGerarArqRpsObj *>(p.get());
    ASSERT_NE(b, nullptr);
    // No transmitter is a valid state for this system, and the log line then ends after the
    // generator's name.
    EXPECT_EQ(b->TransmitidorLote(), nullptr);
    EXPECT_EQ(TnNfseFactory::UltimaLinhaLog(),
              S("Rotina geração lote rps: TKalvoDPGerarArqRPSObj, TnGeradorLoteTecnoSpeed"));
}
