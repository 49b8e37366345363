// Bank collection end to end: remittances of Banco do Brasil and Caixa written for an office's open
// receivables, and return files made from them posting the receipts once.
#include "billing/collection/tests/CobrancaBancariaFixture.h"

#include "framework/collection/Remessa.h"

namespace
{

// Record order matters to the indexes below: 0 is the file header, 1 the batch header, 2 to 10 the
// nine segments, 11 the batch trailer and 12 the file trailer. Offsets given to mid() count from
// 0.
TEST_F(DbCobrancaBancariaTest, BancoDoBrasilRemittanceHasItsRecordsCountsAndNumbers)
{
    const QString arq = Arquivo("bb.rem");
    const TnResultadoExecucao r = Remessa(1, 1, arq);
    // ASSERT stops the test here, with the run's messages printed, because the reads below index
    // into lines that exist only when the file was written.
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    const QByteArray bytes = Conteudo(arq);
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.size(), 14); // 13 records and the empty piece after the last CR LF
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        // 241 is the record of 240 bytes and its CR; split('\n') removes only the LF.
        EXPECT_EQ(linhas.at(i).size(), 241);
        EXPECT_TRUE(linhas.at(i).endsWith('\r'));
    }
    // Windows-1252 has one byte per character, so after decoding a character offset is still the
    // byte column of the record.
    const QString header = DeWindows1252(linhas.at(0));
    EXPECT_EQ(header.mid(0, 8), S("00100000"));
    EXPECT_EQ(header.mid(32, 9), S("123456789"));
    EXPECT_EQ(header.mid(45, 5), S("17000")); // carteira 17, variation 000
    EXPECT_EQ(header.mid(72, 30).trimmed(), S("ESCRITORIO ACAO LTDA"));
    EXPECT_EQ(header.mid(143, 8), S("20122026"));
    // The header carries the counter as it was before the run, and the account is then moved on to
    // the next number. Here the file gets 000000 and NUMEROARQREM becomes 1, as checked further
    // down.
    EXPECT_EQ(header.mid(157, 6), S("000000")); // first file of the account
    const QString lote = DeWindows1252(linhas.at(1));
    EXPECT_EQ(lote.mid(103, 40).trimmed(), S("NAO RECEBER APOS O VENCIMENTO"));
    // Segments P, Q, R of the three titles numbered 1 to 9; nosso números taken from 1 and written back.
    const QString p1 = DeWindows1252(linhas.at(2));
    EXPECT_EQ(p1.mid(8, 6), S("00001P"));
    // The field is 20 wide: agreement 1234567, the title's number in ten digits (0000000001), then
    // three spaces.
    EXPECT_EQ(p1.mid(37, 20), S("12345670000000001   "));
    EXPECT_EQ(p1.mid(62, 15).trimmed(), S("T1"));
    EXPECT_EQ(p1.mid(77, 8), S("10012027"));
    // Amounts are written in cents without a separator, so 100,00 becomes 10000 filled with zeros
    // to 15 digits.
    EXPECT_EQ(p1.mid(85, 15), S("000000000010000"));
    EXPECT_EQ(DeWindows1252(linhas.at(10)).mid(8, 6), S("00009R"));
    EXPECT_EQ(DeWindows1252(linhas.at(3)).mid(33, 40).trimmed(), S("CLIENTE JOSE"));
    const QString trailerLote = DeWindows1252(linhas.at(11));
    // The batch counts its own header and trailer: 1 + 9 segments + 1 = 11. The file trailer's 13
    // adds the file header and itself.
    EXPECT_EQ(trailerLote.mid(17, 6), S("000011"));
    // Sum of the three titles in cents: 100,00 + 250,00 + 80,00 = 430,00, so 43000 in 18 digits.
    EXPECT_EQ(trailerLote.mid(23, 18), S("000000000000043000"));
    EXPECT_EQ(DeWindows1252(linhas.at(12)).mid(23, 6), S("000013"));
    EXPECT_EQ(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 1").toInt(), 1);
    EXPECT_EQ(
        Valor("select count(*) from CONTARECEBER where CODIGOCAIXACONTA = 1 and NOSSONUMERO in (1, 2, 3)").toInt(), 3);
    // X1 belongs to another office, so a remittance of office 1 must leave it without a number.
    EXPECT_TRUE(Valor("select NOSSONUMERO from CONTARECEBER where NUMERODCTOCR = 'X1'").isNull());

    // The same file again: replaced only after the question; "Não" keeps the file and every number.
    Dialogs().Responder(S("Não"));
    const TnResultadoExecucao r2 = Remessa(1, 1, arq);
    EXPECT_FALSE(r2.Ok());
    // Comparing every byte shows the refusal came before the file was opened for writing; a file
    // cut short or written again with a new number would differ.
    EXPECT_EQ(Conteudo(arq), bytes);
    EXPECT_EQ(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 1").toInt(), 1);

    // The options of each layout are kept: choosing the layout again brings back its carteira.
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRemessa"));
    p->Configurar();
    // Going through layout 3 first makes the later choice of layout 1 a real change, and shows
    // that carteira 17 does not leak into a layout it was not used with.
    p->npqPowerParam().AlterarValor(S("pLayout"), S("3"));
    EXPECT_TRUE(p->Param(S("pCarteira")).IsEmpty());
    p->npqPowerParam().AlterarValor(S("pLayout"), S("1"));
    EXPECT_EQ(p->Param(S("pCarteira")).GetAsString(), S("17"));
    // The option is kept as the plain number 0; the three digits 000 seen in the header are made
    // when the record is written.
    EXPECT_EQ(p->Param(S("pVariacao")).GetAsString(), S("0"));
}

TEST_F(DbCobrancaBancariaTest, CaixaSigcbRemittanceEndsWithoutLineEndAndKeepsTheAccountCounter)
{
    const QString arq = Arquivo("cef.rem");
    // A counter that is already running, to show the file uses the stored value: 6 goes into the
    // header and 7 is left for the next file.
    Exec("update CAIXACONTA set NUMEROARQREM = 6 where CODIGOCAIXACONTA = 2");
    const TnResultadoExecucao r = Remessa(2, 27, arq);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    const QByteArray bytes = Conteudo(arq);
    // CR LF stands between records and not after the last: 13 records of 240 and 12 separators
    // give 3120 + 24 = 3144 bytes. The Banco do Brasil file, in contrast, ends each of its 13
    // records with CR LF.
    EXPECT_EQ(bytes.size(), 13 * 240 + 12 * 2);
    EXPECT_FALSE(bytes.endsWith('\n'));
    const QString texto = DeWindows1252(bytes);
    const QStringList linhas = texto.split(S("\r\n"));
    ASSERT_EQ(linhas.size(), 13);
    // The beneficiary's six digits 654321 are followed by eight zeros to fill the 14 columns.
    EXPECT_EQ(linhas.at(0).mid(58, 14), S("65432100000000"));
    EXPECT_EQ(linhas.at(0).mid(157, 6), S("000006"));
    EXPECT_EQ(linhas.at(0).mid(163, 3), S("101"));
    EXPECT_EQ(linhas.at(0).mid(191, 20).trimmed(), S("REMESSA-PRODUCAO"));
    // Nosso número "14" + 15 digits; exempt interest has no date (zeros).
    EXPECT_EQ(linhas.at(2).mid(40, 17), S("14000000000000001"));
    // Eight zeros for the date and fifteen for the amount make the 23 columns. They are zeros and
    // not spaces because both fields are numeric.
    EXPECT_EQ(linhas.at(2).mid(118, 23), S("00000000000000000000000"));
    EXPECT_EQ(linhas.at(2).mid(223, 4), S("1030")); // write-off after 30 days
    EXPECT_EQ(linhas.at(11).mid(17, 6), S("000011"));
    EXPECT_EQ(linhas.at(12).mid(23, 6), S("000013"));
    EXPECT_EQ(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 2").toInt(), 7);
}

// Two refusals are run one after the other and the database is checked once at the end, so a trace
// left by either of them fails the test.
TEST_F(DbCobrancaBancariaTest, WrongLayoutOrMissingAgreementWritesNothing)
{
    const QString arq = Arquivo("x.rem");
    EXPECT_FALSE(Remessa(1, 3, arq).Ok()); // a Caixa layout for a Banco do Brasil account
    // The second run uses the layout that fits the account, so the missing agreement is the only
    // reason left for it to fail.
    Exec("update CAIXACONTA set NUMEROCONVENIO = null where CODIGOCAIXACONTA = 1");
    EXPECT_FALSE(Remessa(1, 1, arq).Ok());
    EXPECT_FALSE(QFile::exists(arq));
    EXPECT_EQ(Valor("select count(*) from CONTARECEBER where NOSSONUMERO is not null").toInt(), 0);
    // The counter must stay null, not become 0 or 1: a refused run may not use up a file number.
    EXPECT_TRUE(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 1").isNull());
}

TEST_F(DbCobrancaBancariaTest, BancoDoBrasilReturnPostsOnceWithInterestAndDiscount)
{
    // The remittance comes first because it gives T1, T2 and T3 the nosso números 1, 2 and 3, by
    // which the return lines below name them.
    ASSERT_TRUE(Remessa(1, 1, Arquivo("bb.rem")).Ok());
    QStringList linhas{HeaderBB()};
    linhas << PagamentoBB(1, 10500);   // T1: 105,00 paid on 100,00: 5,00 interest
    linhas << PagamentoBB(2, 24000);   // T2: 240,00 on 250,00 without a discount in the file: 10,00 discount
    linhas << PagamentoBB(3, 0, "02"); // T3: entry confirmed, not a payment
    linhas << Trailer();
    const QString ret = Arquivo("bb.ret");
    Gravar(ret, linhas);
    const TnResultadoExecucao r = Retorno(1, ret);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Recebidos(), 2);
    const Nutildb::TnSQLResult t1 = Nutildb::AbrirSQL(
        S("select VALORRCTOCR, JURORCTOCR, DESCONTORCTOCR, DATARCTOCR, SEQCR, CODIGOCAIXACONTA from CONTARECEBIDA "
          "where NUMERODCTOCR = ?"),
        {S("T1")});
    t1->First();
    // Interest is kept apart from the value received: 105,00 paid is stored as value 100 and
    // interest 5. A discount works the other way: T2 keeps the 240 paid as value, and the 10
    // beside it completes the 250 of the title.
    EXPECT_EQ(t1->Fields(0)->AsDecimal(), Decimal(100));
    EXPECT_EQ(t1->Fields(1)->AsDecimal(), Decimal(5));
    EXPECT_EQ(t1->Fields(3)->AsDate(), QDate(2026, 12, 15));
    EXPECT_EQ(t1->Fields(4)->AsInteger(), 1);
    EXPECT_EQ(t1->Fields(5)->AsInteger(), 1);
    EXPECT_EQ(Valor("select DESCONTORCTOCR from CONTARECEBIDA where NUMERODCTOCR = 'T2'").toString().toDouble(), 10.0);
    EXPECT_EQ(Valor("select VALORRCTOCR from CONTARECEBIDA where NUMERODCTOCR = 'T2'").toString().toDouble(), 240.0);

    // An occurrence that is no payment must leave no receipt at all, not one with value zero.
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T3'").toInt(), 0);
    // Each receipt is a financial transaction of its own, and settles its title.
    EXPECT_EQ(Valor("select count(*) from FPRACERTOCXFINCR").toInt(), 2);
    // Counting distinct codes catches receipts put together under one transaction, which a count
    // of the rows alone would not show.
    EXPECT_EQ(Valor("select count(distinct CODIGOACERTO) from FPRACERTO").toInt(), 2);
    EXPECT_EQ(Valor("select count(*) from CONTARECEBER where STATUSCR = 3 and NUMERODCTOCR in ('T1', 'T2')").toInt(),
              2);

    // The same file again: everything already posted, nothing new.
    const TnResultadoExecucao r2 = Retorno(1, ret);
    // Feeding the file again is a success and not an error, so Ok() must hold although no receipt
    // is added. The two messages are those of T1 and T2; T3 had nothing to post.
    EXPECT_TRUE(r2.Ok()) << r2.Mensagem.toStdString();
    EXPECT_EQ(Recebidos(), 2);
    EXPECT_TRUE(FMensagens.filter(S("já gravado anteriormente")).size() == 2) << FMensagens.join(u'\n').toStdString();
}

TEST_F(DbCobrancaBancariaTest, BancoDoBrasilReturnFindsTheTitleAfterAnAgreementOfSixOrSevenDigits)
{
    // The numbers are set by hand from the digit in the document, T1 to 1 and T2 to 2. The filter
    // on office 1 matters: X1 would also give 1, and two titles of the account would then share a
    // number.
    Exec("update CONTARECEBER set CODIGOCAIXACONTA = 1, NOSSONUMERO = cast(substr(NUMERODCTOCR, 2, 1) as integer) "
         "where CODIGOESCRIT = 1");
    // Seven digits: the agreement and the title's 10. Six: the agreement, the title's 5 and the check digit over
    // both, which is not part of the title's number.
    const QString seis = S("12345600002");
    const struct {
        const char *convenioSeisDigitos;
        QString nosso;
        const char *documento;
        qint64 pago;
    } casos[] = {
        {"0", S("12345670000000001"), "T1", 10000},
        {"1", seis + Ncobranca::M11NossoNumeroBB(seis), "T2", 25000},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.documento);
        QStringList tu = PagamentoBB(0, c.pago);
        // The number 0 passed to PagamentoBB is only a filler. The whole field of 20 is written
        // over, with spaces to the right, so that no digit of the filler stays behind the shorter
        // number.
        tu[0].replace(37, 20, c.nosso.leftJustified(20));
        const QString ret = Arquivo("convenio.ret");
        Gravar(ret, QStringList{HeaderBB()} + tu + QStringList{Trailer()});
        const char *seisDigitos = c.convenioSeisDigitos;
        // The option is set through the hook since Retorno creates and runs the process itself.
        // The pointer is captured by value and points to a string literal, so it outlives this
        // turn of the loop.
        FAjustar = [seisDigitos](TnDMPowerParam &p) {
            p.npqPowerParam().AlterarValor(S("pConvenioSeisDigitos"), S(seisDigitos));
        };
        const TnResultadoExecucao r = Retorno(1, ret);
        // Cleared before the ASSERT, which may leave the test at once, so that the option does not
        // carry over to another run.
        FAjustar = nullptr;
        ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
        EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = ?", {S(c.documento)}).toInt(), 1)
            << FMensagens.join(u'\n').toStdString();
    }
    EXPECT_EQ(Recebidos(), 2);
}

TEST_F(DbCobrancaBancariaTest, BadReturnLinesAreListedAndPostedOnlyOnConfirmation)
{
    ASSERT_TRUE(Remessa(1, 1, Arquivo("bb.rem")).Ok());
    // The other office's title in the same account.
    Exec("update CONTARECEBER set NOSSONUMERO = 9, CODIGOCAIXACONTA = 1 where NUMERODCTOCR = 'X1'");
    QStringList linhas{HeaderBB()};
    linhas << PagamentoBB(1, 10000);
    QStringList letras = PagamentoBB(2, 25000);
    // Three characters are replaced by three, so the record keeps its width and the letters are
    // the only thing wrong with it.
    letras[1].replace(77, 3, S("1A2")); // letters in the paid value
    linhas << letras;
    linhas << PagamentoBB(3, 8000, "99"); // unknown occurrence code
    linhas << PagamentoBB(9, 10000);      // another office's title
    linhas << S("0013");                  // truncated line
    linhas << Trailer();
    const QString ret = Arquivo("ruim.ret");
    Gravar(ret, linhas);

    Dialogs().Responder(S("Não"));
    TnResultadoExecucao r = Retorno(1, ret);
    // "Não" drops the whole file, the good line of T1 included.
    EXPECT_EQ(Recebidos(), 0);
    const QString todas = FMensagens.join(u'\n');
    for (const char *esperado : {"Linha 5:", "Linha 6:", "Linha 9:", "Linha 10:", "não é numérico", "desconhecido",
                                 "nenhum título", "Nenhum recebimento foi gravado"})
        EXPECT_TRUE(todas.contains(S(esperado))) << esperado << "\n" << todas.toStdString();

    // The exit codes differ by what was written: 1 when no receipt was posted, 3 when some were
    // posted and other lines refused.
    EXPECT_EQ(r.CodigoSaida(), 1) << "nothing posted: a failure";

    Dialogs().Responder(S("Sim"));
    r = Retorno(1, ret);
    EXPECT_EQ(Recebidos(), 1);
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T1"));
    // The receipt kept beside the lines refused: completed with items refused.
    EXPECT_EQ(r.Gravados, 1);
    EXPECT_EQ(r.CodigoSaida(), 3);
}

// T1 has status 3 but no receipt, which sets it apart from a file fed twice: there the receipt is
// found and the line is harmless, while here the payment has nowhere to go and counts as refused.
TEST_F(DbCobrancaBancariaTest, ATitleSettledSinceTheRemittanceGetsNoReceipt)
{
    ASSERT_TRUE(Remessa(1, 1, Arquivo("bb.rem")).Ok());
    // T1 was settled at the counter after the remittance, with no receipt of the bank's.
    Exec("update CONTARECEBER set STATUSCR = 3 where NUMERODCTOCR = 'T1'");
    QStringList linhas{HeaderBB()};
    linhas << PagamentoBB(1, 10000) << PagamentoBB(3, 8000) << Trailer();
    const QString ret = Arquivo("fechado.ret");
    Gravar(ret, linhas);
    const TnResultadoExecucao r = Retorno(1, ret);
    // Posted beside a line whose title was settled otherwise (the bank may have been paid twice): 3, the line on an
    // error line.
    EXPECT_EQ(r.CodigoSaida(), 3) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(r.Gravados, 1);
    EXPECT_EQ(r.Recusados, 1);
    // value() gives an empty string for an index out of range, so a run with no messages fails the
    // comparison instead of reading outside the list.
    EXPECT_EQ(FMensagens.value(FMensagens.size() - 1), S("Concluído: 1 gravado, 1 recusado."));
    EXPECT_EQ(Recebidos(), 1);
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T3"));
    // The refused line must not leave an empty transaction behind: one receipt, one CODIGOACERTO.
    EXPECT_EQ(Valor("select count(distinct CODIGOACERTO) from FPRACERTO").toInt(), 1);
    EXPECT_EQ(Valor("select STATUSCR from CONTARECEBER where NUMERODCTOCR = 'T1'").toInt(), 3);

    // "ultima" holds how the last message must begin, not its full text, as it is tested with
    // startsWith.
    struct Caso {
        const char *nome;
        QStringList linhas;
        int codigo;
        const char *ultima;
    };
    QStringList tarifa = PagamentoBB(2, 0);
    tarifa[0].replace(198, 15, Centavos(250)); // the bank's fee and nothing paid
    // These files run in order on the same data: T1 is still settled without a receipt and T3
    // already has the one posted above. That is why the count must be 1 after each of them.
    const Caso casos[] = {
        // Every line's title settled otherwise: nothing written, not "Concluído!".
        {"so-fechado.ret", QStringList{HeaderBB()} + PagamentoBB(1, 10000) + QStringList{Trailer()}, 1,
         "Nada foi gravado: 1 recusado."},
        // The same file again: its receipt is there already, and feeding it twice is harmless.
        {"de-novo.ret", QStringList{HeaderBB()} + PagamentoBB(3, 8000) + QStringList{Trailer()}, 0,
         "Concluído: nenhum recebimento novo; 1 já gravado(s) anteriormente."},
        // Only the bank's fee: no receipt.
        {"tarifa.ret", QStringList{HeaderBB()} + tarifa + QStringList{Trailer()}, 1, "Nada foi gravado"},
    };
    for (const Caso &c : casos) {
        const QString arquivo = Arquivo(c.nome);
        Gravar(arquivo, c.linhas);
        const TnResultadoExecucao x = Retorno(1, arquivo);
        EXPECT_EQ(x.CodigoSaida(), c.codigo) << c.nome << "\n" << FMensagens.join(u'\n').toStdString();
        EXPECT_TRUE(FMensagens.value(FMensagens.size() - 1).startsWith(S(c.ultima)))
            << c.nome << "\n"
            << FMensagens.join(u'\n').toStdString();
        EXPECT_FALSE(FMensagens.contains(S("Concluído!"))) << c.nome;
        EXPECT_EQ(Recebidos(), 1) << c.nome;
    }
}

TEST_F(DbCobrancaBancariaTest, ReturnOfAnotherBankPostsNothing)
{
    ASSERT_TRUE(Remessa(1, 1, Arquivo("bb.rem")).Ok());
    // Only the bank code of the header is changed. The payment line would be good for T1, so the
    // refusal has to come from the header.
    QStringList linhas{HeaderBB("104")};
    linhas << PagamentoBB(1, 10000) << Trailer();
    const QString outro = Arquivo("outro.ret");
    Gravar(outro, linhas);
    TnResultadoExecucao r = Retorno(1, outro);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Mensagem, S("Arquivo Inválido!"));

    EXPECT_EQ(Recebidos(), 0);
}

TEST_F(DbCobrancaBancariaTest, CaixaSigcbReturnFindsTheTitlesByBeneficiaryAndNumber)
{
    ASSERT_TRUE(Remessa(2, 27, Arquivo("cef.rem")).Ok());
    // Return layout 3 also reads the SICOB file of a later test; the headers differ at column 65,
    // zeros here and 00012345 there.
    QStringList linhas{Linha({{1, S("104")}, {8, S("0")}, {65, S("00000000")}})};
    // The columns given here count from 1. The number is the title's own in 15 digits: the "14"
    // which the remittance writes before it is not passed.
    auto pagamento = [](qint64 nosso, qint64 pago) {
        return PagamentoCEF({{24, S("654321")}, {42, QString::number(nosso).rightJustified(15, u'0')}}, pago);
    };
    linhas << pagamento(1, 10000) << pagamento(3, 8000) << Linha({{1, S("104")}, {8, S("9")}});
    const QString ret = Arquivo("cef.ret");
    Gravar(ret, linhas);
    const TnResultadoExecucao r = Retorno(3, ret);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Recebidos(), 2);
    // Retorno is given no cash account, so account 2 can only have been reached through the
    // beneficiary and the number in the lines.
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where CODIGOCAIXACONTA = 2").toInt(), 2);
    EXPECT_TRUE(Retorno(3, ret).Ok());
    EXPECT_EQ(Recebidos(), 2);
}

TEST_F(DbCobrancaBancariaTest, RemittanceAndReturnRunWithoutAWindow)
{
    const QString rem = Arquivo("linha.rem");
    QString mensagens;
    // Parameters go in as "name=value" text, as there is no screen to fill them in. With
    // Interativo false no question can be answered by a clerk, so whatever the run needs has to be
    // in this list.
    TnResultadoExecucao r =
        nExecutarProcessoPorNome(S("TKalvoDPGerarRemessa"),
                                 {S("pCodigoEscrit=1"), S("pContaCaixa=1"), S("pLayout=1"), S("pEmissaoBoleto=1"),
                                  S("pData=20/12/2026"), S("pCaminhoArquivo=") + rem, S("pCarteira=17")},
                                 &mensagens, {.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << mensagens.toStdString();
    EXPECT_EQ(Conteudo(rem).count('\n'), 13);

    QStringList linhas{HeaderBB()};
    linhas << PagamentoBB(2, 25000) << Trailer();
    const QString ret = Arquivo("linha.ret");
    Gravar(ret, linhas);
    // The return takes only office, layout and file; the account is not among its parameters.
    r = nExecutarProcessoPorNome(S("TKalvoDPGerarRetorno"),
                                 {S("pCodigoEscrit=1"), S("pLayout=1"), S("pCaminhoArquivo=") + ret}, &mensagens,
                                 {.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << mensagens.toStdString();
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T2"));
}

TEST_F(DbCobrancaBancariaTest, CaixaSicobRemittanceAndReturnUseTheBeneficiaryCodeParts)
{
    // Beneficiary "870.00000123.4": code 00000123 inside, agency 0555; a SIGCB code is refused for this layout.
    EXPECT_FALSE(Remessa(2, 3, Arquivo("recusado.rem")).Ok());
    const QString arq = Arquivo("sicob.rem");
    const TnResultadoExecucao r = Remessa(3, 3, arq);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    const QStringList linhas = DeWindows1252(Conteudo(arq)).split(S("\r\n"));
    ASSERT_EQ(linhas.size(), 13);
    // Three check digits over different strings: dv1 over the code alone in 8 digits, dv2 over
    // agency and code in 8, dv3 over agency and code filled to 12. The fill changes the string, so
    // dv2 and dv3 cannot stand in for each other.
    const QString dv1 = M11NossoNumeroCEF(S("00000123"));
    const QString dv2 = M11NossoNumeroCEF(S("055500000123"));
    const QString dv3 = M11NossoNumeroCEF(S("0555000000000123"));
    EXPECT_EQ(linhas.at(0).mid(32, 20), S("0555000000000123    "));
    EXPECT_EQ(linhas.at(0).mid(58, 14), S("000000000123") + dv1 + dv2);
    EXPECT_EQ(linhas.at(0).mid(163, 3), S("030"));
    const QString nosso = S("0000000001") + M11NossoNumeroCEF(S("0000000001"));
    // The header closes the code with dv1 and dv2, the title's record with dv1 and dv3. The widths
    // add up to 12 + 1 + 1 + 9 + 11 = 34.
    EXPECT_EQ(linhas.at(2).mid(23, 34), S("000000000123") + dv1 + dv3 + S("         ") + nosso);
    EXPECT_EQ(linhas.at(2).mid(61, 1), S("1")); // "Postar o título"
    EXPECT_EQ(linhas.at(3).mid(153, 1), S("1"));

    QStringList ret{Linha({{1, S("104")}, {8, S("0")}, {65, S("00012345")}})};
    ret << PagamentoCEF({{18, S("00555")}, {24, S("000000000123")}, {47, nosso}}, 10000)
        << Linha({{1, S("104")}, {8, S("9")}});
    const QString arqRet = Arquivo("sicob.ret");
    Gravar(arqRet, ret);
    const TnResultadoExecucao rr = Retorno(3, arqRet);
    ASSERT_TRUE(rr.Ok()) << rr.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA where CODIGOCAIXACONTA = 3").toString(), S("T1"));
}

TEST_F(DbCobrancaBancariaTest, Caixa400WritesTheTitlesOwnNumbersAndItsReturnFindsThem)
{
    const QString arq = Arquivo("cef400.rem");
    const TnResultadoExecucao r = Remessa(3, 4, arq);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    const QByteArray bytes = Conteudo(arq);
    // Header, three titles and trailer of 400 bytes with CR LF only between them: 2000 + 8 = 2008.
    EXPECT_EQ(bytes.size(), 5 * 400 + 4 * 2);
    const QStringList linhas = DeWindows1252(bytes).split(S("\r\n"));
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_EQ(linhas.at(0).left(11), S("01REMESSA01"));
    EXPECT_EQ(linhas.at(0).mid(394, 6), S("000001"));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // For title 1 this gives 9000000001, ten digits, and its check digit makes the 11 of the
        // field. The return below names T2 by the same rule, with 9000000002.
        const QString n = S("9") + QString::number(i).rightJustified(9, u'0');
        EXPECT_EQ(linhas.at(i).mid(62, 11), n + M11NossoNumeroCEF(n));
        // The sequence counts all the records with the header as 000001, so title i is in record i
        // + 1.
        EXPECT_EQ(linhas.at(i).mid(394, 6), QString::number(i + 1).rightJustified(6, u'0'));
        EXPECT_EQ(linhas.at(i).mid(390, 2), S("30")); // no protest: write-off after 30 days
    }
    EXPECT_EQ(linhas.at(4).mid(394, 6), S("000005"));

    auto detalhe = [](const QString &nosso, qint64 pago) {
        QString l(400, u' ');
        // Start columns count from 1, as in a layout table, and are turned into string offsets by
        // the "inicio - 1" below. The line starts full of spaces, so the amounts at 176 and 241
        // are written as zeros explicitly.
        for (const auto &[inicio, texto] : std::initializer_list<std::pair<int, QString>>{{1, S("1")},
                                                                                          {63, nosso},
                                                                                          {109, S("21")},
                                                                                          {111, S("181226")},
                                                                                          {176, Centavos(0, 13)},
                                                                                          {241, Centavos(0, 13)},
                                                                                          {254, Centavos(pago, 13)}})
            l.replace(inicio - 1, texto.size(), texto);
        return l;
    };
    QString header(400, u' ');
    header.replace(0, 1, S("0")).replace(26, 10, S("0555001112")).replace(76, 3, S("104"));
    const QString n2 = S("9000000002");
    const QString ret = Arquivo("cef400.ret");
    Gravar(ret, {header, detalhe(n2 + M11NossoNumeroCEF(n2), 25000), S("9") + QString(399, u' ')});
    // Remittance and return have separate layout numbers: what layout 4 wrote is read by 25.
    const TnResultadoExecucao rr = Retorno(25, ret);
    ASSERT_TRUE(rr.Ok()) << rr.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T2"));
    // The file has a two-digit year, 181226, which must be read as 18 December 2026.
    EXPECT_EQ(Valor("select DATARCTOCR from CONTARECEBIDA").toDate(), QDate(2026, 12, 18));
}

TEST_F(DbCobrancaBancariaTest, CaixaSigcb400ReturnFindsTheTitleByItsNineDigits)
{
    // The title stores only 123456789, while the file brings "14" and the number filled to 15
    // digits. The prefix and the zeros have to be taken off before the two can match.
    Exec("update CONTARECEBER set NOSSONUMERO = 123456789, CODIGOCAIXACONTA = 2 where NUMERODCTOCR = 'T2'");
    QString header(400, u' ');
    header.replace(0, 1, S("0")).replace(26, 10, S("4321654321")).replace(76, 3, S("104"));
    // Filled with zeros instead of spaces, so the numeric fields not set below read as zero.
    QString d = S("1") + QString(399, u'0');
    d.replace(56, 17, S("14000000123456789")).replace(108, 2, S("21")).replace(110, 6, S("181226"));
    d.replace(253, 13, Centavos(25000, 13));
    const QString ret = Arquivo("sigcb400.ret");
    Gravar(ret, {header, d, S("9") + QString(399, u' ')});
    const TnResultadoExecucao r = Retorno(24, ret);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T2"))
        << FMensagens.join(u'\n').toStdString();
}

// The refused payment is placed between two good ones: T1 shows that the undo does not reach back
// to earlier receipts, T3 that the run goes on after it.
TEST_F(DbCobrancaBancariaTest, RefusedReceiptIsUndoneAloneAndMarked)
{
    ASSERT_TRUE(Remessa(1, 1, Arquivo("bb.rem")).Ok());
    // T2's revenue account is synthetic: the receipt module refuses it.
    Exec("update CONTARECEBER set CODIGOCAIXAPLANO = 8 where NUMERODCTOCR = 'T2'");
    QStringList linhas{HeaderBB()};
    linhas << PagamentoBB(1, 10000) << PagamentoBB(2, 25000) << PagamentoBB(3, 8000) << Trailer();
    const QString ret = Arquivo("recusa.ret");
    Gravar(ret, linhas);
    Retorno(1, ret);
    EXPECT_EQ(Recebidos(), 2);
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T2'").toInt(), 0);
    const QString todas = FMensagens.join(u'\n');
    // The message names document, number and value so that the clerk can find the payment without
    // opening the file.
    EXPECT_TRUE(todas.contains(S("documento T2, nosso número 2, valor 250,00: recebimento recusado")))
        << todas.toStdString();
    EXPECT_TRUE(todas.contains(S("Documento T2:"))) << todas.toStdString();
}

TEST_F(DbCobrancaBancariaTest, ReturnFilesWithNothingToPostSayWhyAndFail)
{
    ASSERT_TRUE(Remessa(1, 1, Arquivo("bb.rem")).Ok());
    struct Caso {
        const char *nome;
        QStringList linhas;
        const char *mensagem;
    } casos[] = {
        {"cabecalho.ret", {HeaderBB(), Trailer()}, "só cabeçalho e rodapé"},
        {"desconhecidas.ret",
         {HeaderBB(), Linha({{1, S("001")}, {8, S("7")}}), Linha({{1, S("001")}, {8, S("8")}}), Trailer()},
         "Nenhuma linha do arquivo pôde ser baixada: 2 erro(s)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString ret = Arquivo(c.nome);
        Gravar(ret, c.linhas);
        QString mensagens;
        const TnResultadoExecucao r = nExecutarProcessoPorNome(
            S("TKalvoDPGerarRetorno"), {S("pCodigoEscrit=1"), S("pLayout=1"), S("pCaminhoArquivo=") + ret}, &mensagens,
            {.Interativo = false});
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.Mensagem.contains(S(c.mensagem))) << r.Mensagem.toStdString();
        // A run that posted nothing may not tell the user it was concluded, even beside the error.
        EXPECT_FALSE(mensagens.contains(S("Concluído"))) << mensagens.toStdString();
    }
    EXPECT_EQ(Recebidos(), 0);

    // Only confirmed entries: nothing to post, and it says so.
    const QString entradas = Arquivo("entradas.ret");
    Gravar(entradas, QStringList{HeaderBB()} + PagamentoBB(1, 0, "02") + QStringList{Trailer()});
    EXPECT_EQ(Retorno(1, entradas).CodigoSaida(), 1);
    EXPECT_TRUE(FMensagens.join(u'\n').contains(S("Nenhuma linha do arquivo é um pagamento")))
        << FMensagens.join(u'\n').toStdString();

    // A file far larger than any return is refused before it is read.
    const QString grande = Arquivo("grande.ret");
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(Ncobranca::TamanhoMaximoArquivoBancario + 1));
    }
    const TnResultadoExecucao r = Retorno(1, grande);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Mensagem.contains(S("no máximo 64 MiB"))) << r.Mensagem.toStdString();
}

TEST_F(DbCobrancaBancariaTest, PaymentFarAboveItsTitleIsAskedInTheWindowAndRefusedWithout)
{
    ASSERT_TRUE(Remessa(1, 1, Arquivo("bb.rem")).Ok());
    QStringList linhas{HeaderBB()};
    linhas << PagamentoBB(1, 900000000000000LL); // 9.000.000.000.000,00 on a title of 100,00
    // 10,00 over 250,00 is 4%: inside the tolerance of 50% here, and outside the 2% set at the end
    // of the test.
    linhas << PagamentoBB(2, 26000);             // 260,00 on 250,00: interest within the tolerance
    linhas << Trailer();
    const QString ret = Arquivo("excesso.ret");
    Gravar(ret, linhas);

    // Without a window nobody can look at it: refused; the good line is posted (its question answered yes).
    QString mensagens;
    // Automatic confirmation answers the question about posting the good lines, but must not
    // accept an amount above the tolerance.
    TnResultadoExecucao r = nExecutarProcessoPorNome(
        S("TKalvoDPGerarRetorno"), {S("pCodigoEscrit=1"), S("pLayout=1"), S("pCaminhoArquivo=") + ret}, &mensagens,
        {.Interativo = false, .ConfirmarAutomaticamente = true});
    EXPECT_TRUE(mensagens.contains(S("em mais de 50,00%, a tolerância do escritório 1"))) << mensagens.toStdString();
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T1'").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T2'").toInt(), 1);

    // In the window the clerk is asked, and a "Não" keeps it out.
    FInterativo = true;
    // Answers are taken in the order of the questions, so these three must follow the order in
    // which the run asks them.
    Dialogs().Responder(S("Não")); // T1's amount
    Dialogs().Responder(S("Sim")); // the other lines, with one refused
    Dialogs().Responder(S("Não")); // no report
    Retorno(1, ret);
    bool perguntou = false;
    for (const auto &c : Dialogs().Chamadas())
        perguntou = perguntou || c.texto.contains(S("Linha 3: o pagamento de 9000000000000,00 passa o valor 100,00 do "
                                                    "título T1 em mais de 50,00%"));
    EXPECT_TRUE(perguntou);
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T1'").toInt(), 0);

    // "Sim" posts it: the title's value received, the rest as interest. The office may set its own tolerance.
    Dialogs().Responder(S("Sim"));
    Dialogs().Responder(S("Não")); // no report
    Retorno(1, ret);
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T1'").toInt(), 1);
    // 9.000.000.000.000,00 less the title's 100,00. A double holds a whole number of this size
    // exactly, so comparing for equality is sound.
    EXPECT_EQ(Valor("select JURORCTOCR from CONTARECEBIDA where NUMERODCTOCR = 'T1'").toString().toDouble(),
              8999999999900.0);
    Exec("update CFGESCRITORIO set TOLERANCIARETORNO = 2");
    // Receipt and status are both put back. With the receipt left, T2 would count as already
    // posted; with status 3, as settled otherwise; neither would reach the tolerance.
    Exec("delete from CONTARECEBIDA where NUMERODCTOCR = 'T2'");
    Exec("update CONTARECEBER set STATUSCR = 1 where NUMERODCTOCR = 'T2'");
    FInterativo = false;
    Retorno(1, ret);
    EXPECT_TRUE(FMensagens.join(u'\n').contains(S("260,00 passa o valor 250,00 do título T2 em mais de 2,00%")))
        << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T2'").toInt(), 0);
}

TEST_F(DbCobrancaBancariaTest, ControlCharactersStoredBeforeNeverReachTheRemittanceFile)
{
    // A name written by an older version or another program, with ESC and a C1 character.
    Exec("update PESSOAFINANCEIRO set NOME = ? where CODIGOPESSOAFIN = 100",
         {QString(S("Cliente \x1b[2JJos") + QChar(0x9B) + S("é"))});
    const QString arq = Arquivo("controle.rem");
    const TnResultadoExecucao r = Remessa(1, 1, arq);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    const QByteArray bytes = Conteudo(arq);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // char may be signed, and accented letters would then be negative and pass for control
        // characters in the test b < 0x20.
        const auto b = static_cast<unsigned char>(bytes.at(i));
        ASSERT_FALSE((b < 0x20 && b != '\r' && b != '\n') || b == 0x7F) << "byte " << int(b) << " at " << i;
    }
    // Index 3 is the record with the payer's name, the one the control characters could have
    // shifted: 240 columns and the CR.
    EXPECT_EQ(bytes.split('\n').at(3).size(), 241); // the widths hold
    // Only the control characters go; the printable rest of the sequence stays in the name, in
    // capitals like the other names in the file.
    EXPECT_TRUE(DeWindows1252(bytes).contains(S("[2JJOS"))) << bytes.toStdString();
}

} // namespace
