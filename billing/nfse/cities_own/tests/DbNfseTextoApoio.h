// Set-up of the RPS text-file layout tests: an office in Sao Paulo (municipal registration 12.345-6) with two
// clients, a company in the office's city (on a "Travessa") and a person elsewhere, and their invoices with items
// and RPS complements written directly, so that every value of a file is known. A test chooses the office's NFS-e
// system, runs "Gerar RPS NFSe" as a person fills it, and compares the lines of the file field by field.
#pragma once

#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Encoding.h"
#include "framework/modules/LinhaComando.h"

#include <QFile>
#include <QTemporaryDir>

namespace KalvoNfseTextoTeste
{
using namespace KalvoGerarNotaTeste;

// One field of a file's line: the line (0-based), its first position (1-based, as the layouts print them), and
// the text expected there (its width is the text's).
struct TnCampoEsperado {
    int linha;
    int pos;
    const char *texto;
};

class DbNfseTextoBase : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(FPasta.isValid());
        Exec("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'Rua')");
        Exec("update ESTAB set CODIGOTIPOLOGRAD = 1, INSCRFEDERAL = '11.222.333/0001-81', INSCRMUNIC = '12.345-6', "
             "TIPOINSCR = 1, NOMEFANTASIA = 'Contábil Um', ENDERECOESTAB = 'das Flores', NUMENDERESTAB = '10', "
             "BAIRROENDERESTAB = 'Centro', CEPENDERESTAB = '01001-000', EMAIL = 'contato@um.com.br' "
             "where CODIGOEMPRESA = 1");
        Exec("update MUNICIPIO set CODIGORAIS = 3550308 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
        Exec("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES) values (1, 'Cidade', 'x=1')");
        Exec("update CFGESCRITORIO set SISTEMANFSE = 21, CODIGOCFGNFSE = 1, NUMEROLOTE = 6, ALIQUOTAISSPADRAO = 2.5 "
             "where CODIGOESCRIT = 1");
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco')");
        Exec("insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Travessa'), (2, 'Avenida')");
        Exec("insert into LOGRADORO (CODIGOLOGRADORO, CODIGOTIPOLOGRADORO, NOMELOGRADORO) values "
             "(1, 1, 'do Comércio'), (2, 2, 'Brasil')");
        Exec("insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Sé')");
        const QVariant sp = nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("CODIGOMUNICIPIO"),
                                                           S("SIGLAESTADO = 'SP' and CODIGOMUNIC = 100"));
        const QVariant outro =
            nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("min(CODIGOMUNICIPIO)"), S("SIGLAESTADO = 'RJ'"));
        ASSERT_FALSE(outro.isNull());
        Exec("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, CODIGOBAIRRO, CODIGOMUNICIPIO, SIGLAESTADO, CEP, "
             "COMPLEMENTO) values (1, 1, 1, ?, 'SP', '01002-020', 'Sala 3'), (2, 2, null, ?, 'RJ', '20000-000', null)",
             {sp, outro});
        Cliente(100, "Padaria Pão & Cia", true, "12.345.678/0001-95", 2);
        Cliente(101, "José da Silva", true, "111.444.777-35", 1);
        Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values "
             "(100, 1, 1, 55), (101, 2, 1, 7)");
        Exec("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
             "(100, 1, 7, 'fiscal@padaria.com.br'), (100, 2, 7, 'dono@padaria.com.br')");
        Exec("update SERVICOESCRIT set CODIGOMUNICIPAL = '17.01' where CODIGOSERVICOESCRIT = 10");
        // 1: the company, two items, ISS withheld, PIS and COFINS; 2: the person, one item.
        NotaTexto(1, 100, D(4, 3), "1500.00");
        Exec("update SERVICONOTA set VALORISSRETIDO = 37.50, VALORPIS = 9.75, VALORCOFINS = 45.00, "
             "OBSERVNOTA = 'Ref. março' where NUMERONS = 1");
        Item(1, 1, 10, "1", "1000.00");
        Item(1, 2, 10, "2", "250.00");
        NotaTexto(2, 101, D(5, 3), "800.00");
        Item(2, 1, 10, "1", "800.00");
    }
    void TearDown() override
    {
        FFrente.reset();
        DbGerarNotaBase::TearDown();
    }
    // An invoice of office 1 with its RPS complement (situation 0, nature of operation 1, CNAE 6920601).
    static void NotaTexto(int numero, int cliente, const QDate &emissao, const char *valor)
    {
        Nota(numero, "A", emissao);
        Exec("update SERVICONOTA set CODIGOCLIENTE = ?, VALORBRUTO = ?, VALORSERVICO = ?, VALORLIQUIDO = ?, "
             "BASEISS = ? where NUMERONS = ?",
             {cliente, V(valor), V(valor), V(valor), V(valor), numero});
        Exec("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, SITUACAOTRIBUTARIAIPM, "
             "NATUREZAOPERACAO, CODIGOCNAESERVICO, SIGLAESTADOLOCALPREST, CODIGOMUNICLOCALPREST, "
             "CODIGOTRIBMUNICSERVICO) values (1, 'A', ?, '0', 1, 6920601, 'SP', 100, '1701')",
             {numero});
    }
    static void Item(int numero, int seq, int servico, const char *qtd, const char *unit,
                     const char *codigoMunicipal = "17.01")
    {
        const Decimal total = Dec(qtd) * Dec(unit);
        Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
             "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, OBSSERVNOTAITEM, CODIGOMUNICIPAL) "
             "values "
             "(1, 'A', ?, ?, ?, ?, ?, ?, '', ?)",
             {numero, seq, servico, V(qtd), V(unit), total.ToVariant(),
              *codigoMunicipal ? QVariant(S(codigoMunicipal)) : QVariant()});
    }
    static void Sistema(int sistema)
    {
        Exec("update CFGESCRITORIO set SISTEMANFSE = ? where CODIGOESCRIT = 1", {sistema});
    }

    // "Gerar RPS NFSe" as a person fills it: the office typed and left (the lot is proposed), then the range.
    QString Gerar(int inicio = 1, int fim = 2, const QString &observacao = QString())
    {
        FFrente = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
        FFrente->Configurar();
        FFrente->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        FFrente->npqPowerParam().OnParamExit(FFrente->npqPowerParam(), FFrente->Param(S("pCodigoEscrit")));
        FFrente->Param(S("pSerieNF")).SetAsString(S("A"));
        FFrente->Param(S("pNumNotaInicio")).SetAsInteger(inicio);
        FFrente->Param(S("pNumNotaFinal")).SetAsInteger(fim);
        FFrente->Param(S("pPath")).SetAsString(FPasta.path());
        if (!observacao.isEmpty())
            FFrente->Param(S("pObservacao")).SetAsString(observacao);
        const TnResultadoExecucao r = nExecutarProcesso(*FFrente, {.Interativo = false});
        return r.Mensagem + FFrente->GetMsgTreeLista()->Texto();
    }
    // A file of the destination folder: its bytes (Windows-1252) as lines without their CR LF; every line must end
    // with CR LF.
    QStringList Linhas(const QString &nome) const
    {
        QFile f(FPasta.path() + S("/") + nome);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no file " << nome.toStdString();
            return {};
        }
        const QByteArray b = f.readAll();
        EXPECT_TRUE(b.endsWith("\r\n")) << nome.toStdString();
        EXPECT_FALSE(b.startsWith("\xEF\xBB\xBF"));
        QStringList r = DeWindows1252(b).split(S("\r\n"));
        r.removeLast();
        return r;
    }
    static void Conferir(const QStringList &linhas, std::initializer_list<TnCampoEsperado> campos)
    {
        for (const TnCampoEsperado &c : campos) {
            ASSERT_LT(c.linha, linhas.size());
            const QString esperado = S(c.texto);
            EXPECT_EQ(linhas[c.linha].mid(c.pos - 1, esperado.size()).toStdString(), esperado.toStdString())
                << "line " << c.linha << " position " << c.pos;
        }
    }
    QStringList Arquivos() const { return QDir(FPasta.path()).entryList(QDir::Files); }
    static int NumeroLote()
    {
        return nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("NUMEROLOTE"), S("CODIGOESCRIT = 1")).toInt();
    }

    QTemporaryDir FPasta;
    std::unique_ptr<TnDMPowerParam> FFrente;
};
} // namespace KalvoNfseTextoTeste
