// Unibanco CNAB 400: the header, one detail per title and the trailer; the return's paid lines.
#include "billing/collection/layouts/KalvoRemDestUNIBANCO400.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

using Ncobranca::TnRegistroFixo;

void TKalvoRemDestUNIBANCO400::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    // Protest: "06" with its days (30 or more are the bank's code "03"); no protest "07" and no days.
    const bool protestar = a.Protesto.trimmed() == L("1");
    const int dias = Digitos(a.ProtestoDias).toInt();
    const QString instrucao = protestar ? L("06") : L("07");
    const QString diasProtesto =
        !protestar ? L("  ") : (dias < 30 ? QString::number(dias).rightJustified(2, u'0') : L("03"));
    // The header carries no file number; the account's counter still counts the file.
    ReservarNumeroArquivo(int(I(L("CodigoCaixaConta"))));

    int sequencia = 1;
    QStringList linhas;
    const QString digitoConta = S(L("DigitoConta")).trimmed().rightJustified(1, u'0').right(1);
    {
        TnRegistroFixo r(400, L("header"));
        r.Fixo(1, 19, L("01REMESSA01COBRANCA")).Brancos(20, 26);
        r.Numero(27, 30, I(L("NumeroAgencia")), L("Agência")).Numero(31, 36, I(L("NumeroConta")), L("Conta"));
        r.Alfa(37, 37, digitoConta, L("Dígito da conta")).Brancos(38, 46);
        r.Alfa(47, 76, Simples(S(L("NomeEscrit"))), L("Nome do escritório")).Fixo(77, 79, L("409"));
        r.Fixo(80, 87, L("UNIBANCO")).Brancos(88, 94).Data(95, 100, QDate::currentDate(), L("ddMMyy"), L("Data"));
        r.Fixo(101, 108, L("01600BPI")).Zeros(109, 394).Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString nosso = Digitos(S(L("NossoNumero")));
        const QString endereco = EnderecoJunto();
        TnRegistroFixo r(400, L("detalhe"));
        r.Fixo(1, 3, L("102")).Numero(4, 17, Digitos(S(L("InscrFederal"))), L("CNPJ/CPF"));
        r.Numero(18, 21, I(L("NumeroAgencia")), L("Agência")).Numero(22, 27, I(L("NumeroConta")), L("Conta"));
        r.Alfa(28, 28, digitoConta, L("Dígito da conta")).Zeros(29, 37).Brancos(38, 62);
        r.Numero(63, 72, nosso.left(10), L("Nosso número"));
        r.Fixo(73, 73, nosso.size() > 10 ? nosso.mid(10, 1) : L("0")).Brancos(74, 103);
        r.Fixo(104, 110, L("R$14401")).Fixo(111, 120, S(L("NumeroDctoCR")).trimmed().left(10).rightJustified(10));
        r.Data(121, 126, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento"));
        r.Valor(127, 139, D(L("ValorCR")), L("Valor do título")).Fixo(140, 143, L("4090"));
        r.Numero(144, 147, I(L("NumeroAgencia")), L("Agência cobradora"));
        r.Numero(148, 149, Digitos(a.EspecieTitulo), L("Espécie do título")).Fixo(150, 150, L("N"));
        r.Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão"));
        r.Fixo(157, 158, instrucao).Fixo(159, 160, L("01"));
        r.Valor(161, 173, JuroTitulo(a.Juro), L("Juros")).Zeros(174, 179).Zeros(180, 218);
        r.Fixo(219, 220, I(L("TipoInscrCli")) == 1 ? L("01") : L("02"));
        r.Numero(221, 234, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
        r.Alfa(235, 264, Simples(S(L("RazaoSocialCliente"))), L("Pagador")).Brancos(265, 274);
        r.Alfa(275, 304, Simples(endereco), L("Endereço"));
        r.Alfa(305, 314, Simples(S(L("ComplEnderCliente"))), L("Complemento"));
        r.Alfa(315, 326, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
        // A CEP typed short is the start of the code: zeros complete it on the right.
        r.Numero(327, 334, Nutil::TirarMascaraCEP(S(L("CepEnderCliente"))).left(8).leftJustified(8, u'0'), L("CEP"));
        r.Alfa(335, 349, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(350, 351, S(L("SiglaEstado")), L("UF"));
        r.Brancos(352, 381).Zeros(382, 391).Fixo(392, 393, diasProtesto).Fixo(394, 394, L("0"));
        r.Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    {
        TnRegistroFixo r(400, L("trailer"));
        r.Fixo(1, 1, L("9")).Brancos(2, 391).Fixo(392, 394, L("000")).Numero(395, 400, sequencia, L("Sequência"));
        linhas << r.Texto();
    }
    EscreverArquivo(a.CaminhoArquivo, 400, linhas, false);
}

void TKalvoRemDestUNIBANCO400::Ler(const QString &codigoEscrit, const QString &caminhoArquivo,
                                   const QString &tipoCobranca, const QDate &dataBaixa)
{
    FTipoCobranca = tipoCobranca.trimmed();
    TKalvoRemDestDireto::Ler(codigoEscrit, caminhoArquivo, tipoCobranca, dataBaixa);
}

void TKalvoRemDestUNIBANCO400::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                             QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    ConferirHeader400(linhas, L("409"));
    if (FTipoCobranca != L("1") && FTipoCobranca != L("2"))
        throw EnException(L("Informe o tipo de cobrança (com ou sem registro) do arquivo de retorno do Unibanco."));
    // The titles keep the number without its digit: registered collection has 10 digits and the digit (63-73),
    // unregistered 14 and the digit (63-77).
    const int fim = FTipoCobranca == L("1") ? 72 : 76;
    const QList<int> contas = PegarCodigosCaixaConta(409);
    LerDetalhes400(linhas, erros, [&](TnLeitor &d) {
        TnPagamentoRetorno p;
        p.Banco = 409;
        p.Contas = contas;
        p.NossoNumero = d.Numero(63, fim, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = QString::number(p.NossoNumero);
        LerValoresCnab400(d, p, 153); // Unibanco gives the paid value at 153-165
        if (d.ok)
            pagamentos << p;
    });
}
