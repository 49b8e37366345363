// Santander CNAB 240: file and batch headers, segments P, Q and R per title, batch and file trailers.
#include "billing/collection/layouts/KalvoRemDestSANTANDER240.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

using Ncobranca::TnRegistroFixo;

const QStringList &TKalvoRemDestSANTANDER240::BancosRetorno()
{
    static const QStringList bancos{L("353"), L("008"), L("033"), L("351"), L("356"), L("275")};
    return bancos;
}

void TKalvoRemDestSANTANDER240::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const QDate geracao = KalvoCnab240::DataGeracao(a.Data);
    const QString banco = QString::number(I(L("CodigoBanco")));
    const QString inscr = Digitos(S(L("InscrFederal")));
    const QString diasProtesto = a.ProtestoDias.trimmed().isEmpty() ? L("0") : Digitos(a.ProtestoDias);
    const QString protesto = a.Protesto.trimmed() == L("3") ? L("0") : a.Protesto.trimmed();
    const QString baixa = a.BxaDevolucao.trimmed();
    const QString diasBaixa = baixa == L("1") ? Digitos(a.BxaDevolucaoDias) : L("00");
    const QString tipoCobranca = a.TipoCobranca.trimmed();
    bool juroNumero = false;
    int juroCodigo = a.Juro.trimmed().toInt(&juroNumero);
    if (!juroNumero)
        juroCodigo = 3;
    const int casasJuro = juroCodigo == 2 || juroCodigo == 6 ? 5 : 2;

    // The transmission code: agency and account, or agency and the beneficiary code the bank gave.
    const QString agencia = Ncobranca::ForcarTamanhoInt(QString::number(I(L("NumeroAgencia"))), 4);
    auto digito = [](const QString &d) { return Nutil::PreencherEsquerda(d.trimmed(), 1, u'0'); };
    const QString cedente = S(L("CodigoCedente"));
    QString transmissao;
    if (cedente.trimmed() == L("0"))
        transmissao = agencia + digito(S(L("DigitoAgencia"))) +
                      Ncobranca::ForcarTamanhoInt(QString::number(I(L("NumeroConta"))), 9) +
                      digito(S(L("DigitoConta")));
    else
        transmissao = agencia + u'0' + Ncobranca::ForcarTamanhoInt(Digitos(cedente.left(10)), 10);

    const int numero = ReservarNumeroArquivo(int(I(L("CodigoCaixaConta"))));
    QStringList linhas;
    {
        TnRegistroFixo r(240, L("header do arquivo"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0000")).Fixo(8, 8, L("0")).Brancos(9, 16);
        r.Numero(17, 17, I(L("TipoInscr")), L("Tipo de inscrição")).Numero(18, 32, inscr, L("CNPJ/CPF"));
        r.Fixo(33, 47, transmissao).Brancos(48, 72);
        r.Alfa(73, 102, Simples(S(L("NomeEscrit"))), L("Empresa")).Alfa(103, 132, L("BANCO SANTANDER"), L("Banco"));
        r.Brancos(133, 142).Fixo(143, 143, L("1")).Data(144, 151, geracao, L("ddMMyyyy"), L("Data de geração"));
        r.Brancos(152, 157).Numero(158, 163, numero, L("Número do arquivo")).Fixo(164, 166, L("040"));
        r.Brancos(167, 240);
        linhas << r.Texto();
    }
    {
        TnRegistroFixo r(240, L("header do lote"));
        KalvoCnab240::InicioHeaderLote(r, banco, L("01  030"), I(L("TipoInscr")), inscr);
        r.Brancos(34, 53).Fixo(54, 68, transmissao).Brancos(69, 73);
        r.Alfa(74, 103, Simples(S(L("NomeEscrit"))), L("Empresa")).Alfa(104, 183, a.Mensagem, L("Mensagem"));
        r.Numero(184, 191, numero + 1, L("Número do arquivo"));
        r.Data(192, 199, QDate::currentDate(), L("ddMMyyyy"), L("Data de gravação")).Brancos(200, 240);
        linhas << r.Texto();
    }

    int sequencia = 1;
    auto inicio = [&](TnRegistroFixo &r, const char *segmento) {
        KalvoCnab240::InicioSegmento(r, banco, sequencia++, segmento);
    };
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const Decimal valor = D(L("ValorCR"));
        const QDate vcto = Dt(L("DataVctoCR"));
        const QString dcto = S(L("NumeroDctoCR"));
        const Decimal taxa = D(L("TaxaJuroConta"));
        const Decimal juro = juroCodigo == 1 ? Nutil::Dividir(Nutil::Dividir(taxa, Decimal(100)) * valor, Decimal(30))
                             : (juroCodigo == 2 || juroCodigo == 5 || juroCodigo == 6) ? taxa
                                                                                       : Decimal();
        {
            TnRegistroFixo r(240, L("segmento P"));
            inicio(r, "P");
            r.Numero(18, 21, I(L("NumeroAgencia")), L("Agência"))
                .Alfa(22, 22, digito(S(L("DigitoAgencia"))), L("Dígito da agência"));
            r.Numero(23, 31, I(L("NumeroConta")), L("Conta"))
                .Alfa(32, 32, Nutil::PreencherEsquerda(S(L("DigitoConta")).trimmed(), 1), L("Dígito da conta"));
            r.Numero(33, 41, I(L("NumeroConta")), L("Conta"))
                .Alfa(42, 42, Nutil::PreencherEsquerda(S(L("DigitoConta")).trimmed(), 1), L("Dígito da conta"));
            r.Brancos(43, 44).Numero(45, 57, Digitos(S(L("NossoNumero"))), L("Nosso número"));
            r.Fixo(58, 58, tipoCobranca == L("1") ? L("5") : L("1"))
                .Alfa(59, 59, tipoCobranca, L("Tipo de cobrança"))
                .Fixo(60, 60, L("1"))
                .Brancos(61, 62);
            r.Alfa(63, 77, dcto, L("Número do documento")).Data(78, 85, vcto, L("ddMMyyyy"), L("Vencimento"));
            r.Valor(86, 100, valor, L("Valor do título")).Numero(101, 104, I(L("NumeroAgencia")), L("Agência"));
            r.Alfa(105, 105, digito(S(L("DigitoAgencia"))), L("Dígito da agência")).Brancos(106, 106);
            r.Numero(107, 108, Digitos(a.EspecieTitulo), L("Espécie do título")).Fixo(109, 109, L("N"));
            r.Data(110, 117, Dt(L("DataEmissaoCR")), L("ddMMyyyy"), L("Emissão"));
            r.Alfa(118, 118, a.Juro.trimmed(), L("Código de juros"))
                .Data(119, 126, vcto, L("ddMMyyyy"), L("Data dos juros"));
            r.Valor(127, 141, juro, L("Juros"), casasJuro).Fixo(142, 142, L("0")).Zeros(143, 150).Zeros(151, 195);
            r.Alfa(196, 220, dcto, L("Uso da empresa")).Alfa(221, 221, protesto, L("Código de protesto"));
            r.Numero(222, 223, diasProtesto, L("Dias de protesto")).Alfa(224, 224, baixa, L("Baixa/devolução"));
            r.Fixo(225, 225, L("0")).Numero(226, 227, diasBaixa, L("Dias de baixa")).Fixo(228, 229, L("00"));
            r.Brancos(230, 240);
            linhas << r.Texto();
        }
        {
            const QString endereco = S(L("LogradCliente")) + u' ' + S(L("EnderecoCliente")) + u' ' +
                                     QString::number(I(L("NumEnderCliente"))) + u' ' + S(L("ComplEnderCliente"));
            TnRegistroFixo r(240, L("segmento Q"));
            inicio(r, "Q");
            r.Numero(18, 18, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
            r.Numero(19, 33, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
            r.Alfa(34, 73, S(L("RazaoSocialCliente")), L("Pagador")).Alfa(74, 113, Simples(endereco), L("Endereço"));
            r.Alfa(114, 128, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
            r.Numero(129, 136, Nutil::TirarMascaraCEP(S(L("CepEnderCliente"))).left(8), L("CEP"));
            r.Alfa(137, 151, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(152, 153, S(L("SiglaEstado")), L("UF"));
            r.Fixo(154, 154, L("0")).Zeros(155, 169).Brancos(170, 209).Zeros(210, 221).Brancos(222, 240);
            linhas << r.Texto();
        }
        {
            TnRegistroFixo r(240, L("segmento R"));
            inicio(r, "R");
            r.Fixo(18, 18, L("0")).Zeros(19, 26).Zeros(27, 41).Brancos(42, 65);
            r.Alfa(66, 66, a.Multa.trimmed(), L("Código da multa"));
            r.Data(67, 74, vcto.addDays(FDiaCobrancaMulta), L("ddMMyyyy"), L("Data da multa"));
            r.Valor(75, 89, D(L("TaxaMultaConta")), L("Multa")).Brancos(90, 240);
            linhas << r.Texto();
        }
    }
    {
        TnRegistroFixo r(240, L("trailer do lote"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0001")).Fixo(8, 8, L("5")).Brancos(9, 17);
        r.Numero(18, 23, sequencia + 1, L("Registros do lote")).Brancos(24, 240);
        linhas << r.Texto();
    }
    linhas << KalvoCnab240::TrailerArquivo(banco, sequencia + 3);
    EscreverArquivo(a.CaminhoArquivo, 240, linhas, true);
}

void TKalvoRemDestSANTANDER240::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                              QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    KalvoCnab240::ConferirHeader(linhas, BancosRetorno());
    LerSegmentosTU(linhas, erros, [&](TnLeitor &t, TnLeitor &u) {
        TnPagamentoRetorno p;
        p.Linha = u.linha.Numero;
        p.Banco = int(t.Numero(1, 3, L("Banco")).value_or(0));
        p.Agencia = t.Numero(18, 21, L("Agência")).value_or(0);
        p.DigitoAgencia = t.Texto(22, 22).trimmed();
        p.Conta = t.Numero(23, 31, L("Conta")).value_or(0);
        p.DigitoConta = t.Texto(32, 32).trimmed();
        p.NossoNumero = t.Numero(41, 52, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = t.Texto(41, 52);
        p.Tarifa = t.Valor(194, 208, L("Tarifa"));
        p.Data = u.Data(138, 145, L("Data da ocorrência"));
        p.Desconto = u.Valor(33, 47, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Pago = u.Valor(78, 92, L("Valor pago"));
        if (t.ok && u.ok)
            pagamentos << p;
    });
}
