// The fixture of the bank collection tests: an office, its client, cash accounts of several banks and open
// receivables; a stand-in receipt writer; remittance and return runs through the processes, and return lines.
#pragma once

#include "billing/collection/KalvoDMRemessa.h"
#include "framework/collection/ArquivoBancario.h"
#include "framework/collection/CodigoBarras.h"
#include "framework/contracts/ContaRecebidaRetorno.h"
#include "framework/core/Encoding.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/PowerParam.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"
#include "tests/support/DbTest.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

using Ncobranca::M11NossoNumeroCEF;

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

[[maybe_unused]] QByteArray Conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DbCobrancaBancariaTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The layouts' saved options go to this test's own folder.
        FDadosAntes = qgetenv("KALVO_DATA_DIR");
        qputenv("KALVO_DATA_DIR", (TempPath() + S("/dados")).toUtf8());
        nSenha::SetParametrosParaTestes({1, 64, 1});
        Con().SetUsuario(nUsuarios().CriarPrimeiroAdministrador(S("admin"), S("senha-de-teste")).codigo, S("admin"));
        Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        Exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, SIGLAESTADO, "
             "CODIGOMUNIC) values (1, 1, 'Matriz', 2, '12.345.678/0001-95', 'SP', 100)");
        for (int e : {1, 2}) {
            Exec(
                "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (?, 'Esc', 1, 1)",
                {e});
            Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (?, ?)",
                 {e, e == 1 ? S("Escritório Ação Ltda") : S("Outro Escritório")});
            Exec("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE, INTEGRARRCTOCAIXA) "
                 "values (?, 1, 0, '1')",
                 {e});
        }
        Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) "
             "values (100, 'Cliente José', 1, '123.456.789-09')");
        // The client's address, in São Paulo as the shipped register holds it (made here when it does not).
        QVariant municipio = nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("CODIGOMUNICIPIO"),
                                                            S("SIGLAESTADO = 'SP' and CODIGOMUNIC = 100"));
        if (municipio.isNull()) {
            municipio = 3550308;
            Exec("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC) "
                 "values ('SP', 100, 3550308, 'São Paulo')");
        }
        Exec("insert into ENDERECO (CODIGOENDERECO, CODIGOMUNICIPIO, SIGLAESTADO) values (900, ?, 'SP')", {municipio});
        Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (100, 900, 1)");
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
             "DIGITOCONTA, NUMEROCONVENIO, NUMEROCONVENIOREMESSA, CODIGOCEDENTE) values "
             "(1, 'BB', 1, 1234, 56789, '0', '1234567', '123456789', null), "
             "(2, 'Caixa SIGCB', 104, 4321, 998877, '1', '654321', null, '654321'), "
             "(3, 'Caixa SICOB', 104, 555, 111, '2', '870000001234', null, '870.00000123.4')");
        // The receipts are booked in the financial transactions: the titles' revenue account 7 and the banks'
        // accounts of the chart; account 8 is synthetic (refused).
        Exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO3) values ('1', 1, 3)");
        Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values "
             "(7, 2, '3.1.1', 'Honorários'), (8, 1, '3.1', 'Receitas'), (310, 2, '1.1.1', 'Bancos')");
        Exec("update CAIXACONTA set CODIGOCAIXAPLANO = 310");
        Titulo(1, "T1", 100, 1);
        Titulo(1, "T2", 250, 1);
        Titulo(1, "T3", 80, 1);
        Titulo(2, "X1", 100, 1); // another office
    }
    void TearDown() override
    {
        nSenha::SetParametrosParaTestes({});
        if (FDadosAntes.isEmpty())
            qunsetenv("KALVO_DATA_DIR");
        else
            qputenv("KALVO_DATA_DIR", FDadosAntes);
        KalvoDbTest::TearDown();
    }
    static void Exec(const char *sql, const QVariantList &p = {}) { Nutildb::ExecutarSQLDireto(S(sql), p); }
    static void Titulo(int escrit, const char *dcto, int valor, int status)
    {
        Exec(
            "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
            "CODIGOCAIXAPLANO, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (?, ?, 100, ?, ?, ?, 7, ?, 1, "
            "?, 2)",
            {escrit, S(dcto), QDate(2026, 12, 1), QDate(2027, 1, 10), valor, status,
             QDateTime(QDate(2026, 12, 1), QTime(8, 0))});
    }
    static QVariant Valor(const char *sql, const QVariantList &p = {})
    {
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(S(sql), p);
        r->First();
        return r->Eof() ? QVariant() : r->Fields(0)->Value();
    }

    TnResultadoExecucao Remessa(int conta, int layout, const QString &arquivo, const QString &emissao = S("1"))
    {
        // Typed as a person types it in the window (the command line's road): each field entered, typed and
        // left in order, the fields the layout keeps disabled left alone.
        auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRemessa"));
        p->Configurar();
        TnpqPowerParam &painel = p->npqPowerParam();
        const auto digitar = [&painel](const char *alias, const QString &valor) {
            const TnpqParamItem &item = painel.Param(S(alias));
            if (item.Visible() && item.Enabled())
                painel.DigitarValor(S(alias), valor);
        };
        digitar("pCodigoEscrit", S("1"));
        digitar("pContaCaixa", QString::number(conta));
        digitar("pLayout", QString::number(layout));
        digitar("pEmissaoBoleto", emissao);
        // Exempt interest where the layout offers it (Safra takes a value per day only).
        digitar("pJuro", painel.Param(S("pJuro")).CtrlNameValues().contains(S("=3")) ? S("3") : S("1"));
        digitar("pData", S("20/12/2026"));
        digitar("pCaminhoArquivo", arquivo);
        digitar("pCarteira", S("17"));
        digitar("pMensagem", S("Não receber após o vencimento"));
        digitar("pBxaDevolucaoDias", S("30"));
        // Layouts that name their own files write them in the folder of `arquivo`.
        const bool pasta = p->Param(S("pCaminhoPastaDestino")).Enabled();
        digitar("pCaminhoPastaDestino", QFileInfo(arquivo).absolutePath());
        if (FAjustar)
            FAjustar(*p);
        const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = FInterativo});
        FMensagens.clear();
        for (const TnMsgTreeNode *m : p->GetMsgTreeLista()->Nos())
            FMensagens << m->Texto();
        // ... and the test reads it under the name it chose.
        FArquivoGerado = p->Param(S("pCaminhoArquivo")).GetAsString();
        if (pasta && FArquivoGerado != arquivo && QFile::exists(FArquivoGerado)) {
            QFile::remove(arquivo);
            QFile::rename(FArquivoGerado, arquivo);
        }
        return r;
    }
    TnResultadoExecucao Retorno(int layout, const QString &arquivo, const QString &escrit = S("1"))
    {
        auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRetorno"));
        p->Configurar();
        p->npqPowerParam().DigitarValor(S("pCodigoEscrit"), escrit);
        p->npqPowerParam().DigitarValor(S("pLayout"), QString::number(layout));
        p->npqPowerParam().DigitarValor(S("pCaminhoArquivo"), arquivo);
        if (FAjustar)
            FAjustar(*p);
        const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = FInterativo});
        FMensagens.clear();
        for (const TnMsgTreeNode *m : p->GetMsgTreeLista()->Nos())
            FMensagens << m->Texto();
        return r;
    }
    QString Arquivo(const char *nome) const { return TempPath() + u'/' + S(nome); }
    static void Gravar(const QString &caminho, const QStringList &linhas)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ParaWindows1252(linhas.join(S("\r\n")) + S("\r\n")));
    }
    // A return line: the text at its positions, blanks elsewhere.
    static QString Linha(std::initializer_list<std::pair<int, QString>> campos)
    {
        QString l(240, u' ');
        for (const auto &[inicio, texto] : campos)
            l.replace(inicio - 1, texto.size(), texto);
        return l;
    }
    static QString Centavos(qint64 c, int largura = 15) { return QString::number(c).rightJustified(largura, u'0'); }
    // T and U segments of Banco do Brasil: agency 1234, account 56789, the nosso número after agreement 1234567.
    static QStringList PagamentoBB(qint64 nosso, qint64 pago, const char *ocorrencia = "06", qint64 desconto = 0)
    {
        return {Linha({{1, S("001")},
                       {8, S("3")},
                       {14, S("T")},
                       {16, S(ocorrencia)},
                       {18, S("01234")},
                       {23, S("5")},
                       {24, S("000000056789")},
                       {36, S("0")},
                       {38, S("1234567") + QString::number(nosso).rightJustified(10, u'0')},
                       {199, Centavos(0)}}),
                Linha({{1, S("001")},
                       {8, S("3")},
                       {14, S("U")},
                       {16, S(ocorrencia)},
                       {18, Centavos(0)},
                       {33, Centavos(desconto)},
                       {78, Centavos(pago)},
                       {138, S("15122026")}})};
    }
    // T and U segments of Caixa: `campos` are the T segment's own (cedente, agency, nosso número).
    static QStringList PagamentoCEF(std::initializer_list<std::pair<int, QString>> campos, qint64 pago)
    {
        QString t = Linha({{1, S("104")}, {8, S("3")}, {14, S("T")}, {16, S("06")}, {199, Centavos(0)}});
        for (const auto &[inicio, texto] : campos)
            t.replace(inicio - 1, texto.size(), texto);
        return {t, Linha({{1, S("104")},
                          {8, S("3")},
                          {14, S("U")},
                          {16, S("06")},
                          {33, Centavos(0)},
                          {78, Centavos(pago)},
                          {138, S("16122026")}})};
    }
    static QString HeaderBB(const char *banco = "001") { return Linha({{1, S(banco)}, {4, S("0000")}, {8, S("0")}}); }
    static QString Trailer() { return Linha({{1, S("001")}, {8, S("9")}}); }
    int Recebidos() const { return Valor("select count(*) from CONTARECEBIDA").toInt(); }

    QStringList FMensagens;
    QByteArray FDadosAntes;
    QString FArquivoGerado; // the file the last remittance named
    // Runs as from the process window (a person answers and looks at the reports) instead of without one.
    bool FInterativo = false;
    // Options a test sets on the next remittance or return panel, after the usual ones.
    std::function<void(TnDMPowerParam &)> FAjustar;
};

} // namespace
